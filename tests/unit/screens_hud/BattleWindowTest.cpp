// The race HUD on the real package: the four host figures and their events, the hint and the guide,
// damage numbers, energy orbs, the pause button, and a package item that lacks its children.
#include "HudFixture.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/LevelTables.h"
#include "game/screens/battle/BattleWindow.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITextField.h"
#include "support/CarTestAccess.h"

namespace hudtest {
namespace {

using game::BattleWindow;

// Each test sets the host's figures, opens the HUD and then drives it through car setters, events
// or window messages. Pane() does not check for null, so it needs the window to be open.
class BattleWindowTest : public HudTest {
 protected:
  BattleWindow* OpenHud() {
    ui().OpenWindow("BattleWindow", game::UILayer::HUD1, true);
    auto* hud = Window<BattleWindow>("BattleWindow");
    // EXPECT rather than ASSERT, because gtest's fatal checks work only in functions that return
    // void. A caller can still receive null.
    EXPECT_NE(hud, nullptr);
    return hud;
  }
  engine::ui::UIComponent* Pane() { return Window<BattleWindow>("BattleWindow")->contentPane(); }
};

TEST_F(BattleWindowTest, ShowsTheHostFiguresAndFollowsTheirEvents) {
  // These figures are written before the window opens and raise no event, so the first checks show
  // what the HUD reads on opening. Fractions are of the fixture's maximum of 100: hp 50 gives 0.5
  // and energy 40 gives 0.4.
  runtime->statistics.totalCarCount = 6;
  runtime->statistics.hostMileage = 0.125f;
  game::CarTestAccess::_rank(*host) = 3;
  game::CarTestAccess::_hp(*host) = 50;
  game::CarTestAccess::_energy(*host) = 40;
  BattleWindow* hud = OpenHud();
  ASSERT_TRUE(hud->uis.valid());
  auto& uis = hud->uis;
  EXPECT_EQ(Text(uis.selfRank.titleTxt), "Rank");
  EXPECT_EQ(Text(uis.selfMileage.titleTxt), "Distance");
  EXPECT_EQ(Text(uis.selfRank.totalCarTxt), "/6");
  EXPECT_EQ(Text(uis.selfRank.rankTxt), "3");
  EXPECT_EQ(Text(uis.selfMileage.rankTxt), "13%") << "12.5 % rounds up to a whole percent";
  EXPECT_FLOAT_EQ(uis.hp.heartImage->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(uis.energyProgress->value(), 0.4f);

  // From here the real setters are used. The place shown before, 3, moves to the old-rank text
  // while the new one, 2, takes over.
  host->SetRank(2);
  EXPECT_EQ(Text(uis.selfRank.rankOldTxt), "3");
  EXPECT_EQ(Text(uis.selfRank.rankTxt), "2");
  EXPECT_TRUE(uis.selfRank.change->IsPlaying()) << "the place change animates";
  host->SetHp(25);
  EXPECT_FLOAT_EQ(uis.hp.heartImage->fillAmount(), 0.25f);
  EXPECT_TRUE(uis.hp.hurtTransition->IsPlaying());
  // Written directly, like the mileage below, so nothing is announced yet. The single event that
  // follows must bring both the new percentage and the robot page.
  game::CarTestAccess::isRobot(*host) = true;
  runtime->statistics.hostMileage = 0.5f;
  game::EventDispatcher::Singleton().DispatchEvent(game::EventID::HostMileageChange);
  EXPECT_EQ(Text(uis.selfMileage.rankTxt), "50%");
  EXPECT_EQ(uis.energyProgress->GetController("isRobot")->selectedPage(), "true");

  // Hidden, the HUD ignores the events; shown again it reads everything afresh.
  ui().HideWindow("BattleWindow");
  // Changes made while hidden must leave the old texts alone: rank stays at 2 and the heart at
  // 0.25 until the window is opened again.
  host->SetRank(5);
  host->SetHp(10);
  EXPECT_EQ(Text(uis.selfRank.rankTxt), "2");
  EXPECT_FLOAT_EQ(uis.hp.heartImage->fillAmount(), 0.25f);
  OpenHud();
  EXPECT_EQ(Text(uis.selfRank.rankTxt), "5");
  EXPECT_FLOAT_EQ(uis.hp.heartImage->fillAmount(), 0.1f);
}

// The HUD lies over the road that the player steers on, so a hit test must return nothing except
// on the pause button.
TEST_F(BattleWindowTest, OnlyThePauseButtonTakesTouchesAndItPausesTheRace) {
  BattleWindow* hud = OpenHud();
  Frames(2);
  auto& stage = engine::ui::UIStage::Instance();
  for (engine::ui::UIObject* piece : std::vector<engine::ui::UIObject*>{
           hud->uis.selfRank.root, hud->uis.selfMileage.root, hud->uis.hp.root, hud->uis.energyProgress})
    EXPECT_EQ(stage.HitTest(Centre(piece, &stage.root())), nullptr)
        << piece->name() << " must let the road touch through";
  // A point near the middle of the 540 x 960 screen: the window's own pane must not catch touches
  // either.
  EXPECT_EQ(stage.HitTest({270, 500}), nullptr);

  // Tap goes through the stage's hit test, so this also shows that the button can be reached, not
  // only that its handler works.
  Tap(hud->uis.pauseBtn);
  EXPECT_TRUE(ui().IsWindowOpen("PauseWindow"));
  EXPECT_EQ(ui().GetWinLayer("PauseWindow"), game::UILayer::HUD1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// The bar has two figures: value() jumps to the target at once, while shownValue() is what is
// drawn and moves there over time.
TEST_F(BattleWindowTest, EnergyGainFlashesTheBarAndEnergySpentDoesNot) {
  game::CarTestAccess::_energy(*host) = 20;
  BattleWindow* hud = OpenHud();
  engine::ui::UIProgressBar* bar = hud->uis.energyProgress;
  engine::ui::UITransition* flash = bar->GetTransition("getEnergy");
  ASSERT_NE(flash, nullptr);
  // Longer than the 0.3 s catch-up, so the gain below starts from a bar at rest.
  Seconds(0.5f);

  // In slow motion the bar still catches up in 0.3 s of real time.
  engine::Time::SetTimeScale(0.1f);
  host->SetEnergy(60);
  EXPECT_FLOAT_EQ(bar->value(), 0.6f) << "the value is the target at once";
  EXPECT_TRUE(flash->IsPlaying());
  // At time scale 0.1 this is only 0.035 s of game time. Both the bar and its flash must run on
  // real time to be finished here.
  Seconds(0.35f);
  EXPECT_NEAR(bar->shownValue(), 0.6f, 1e-4f);
  EXPECT_FALSE(flash->IsPlaying());

  host->SetEnergy(10);  // spent on the robot form
  EXPECT_FALSE(flash->IsPlaying());
  Seconds(0.35f);
  EXPECT_NEAR(bar->shownValue(), 0.1f, 1e-4f);
}

TEST_F(BattleWindowTest, TheHintComesFromTheLevelRowAndTheGuideWaitsForTheRaceToResume) {
  BattleWindow* hud = OpenHud();
  auto& uis = hud->uis;
  // Three kinds of level row: a tip with a text, m_tips 0 for no tip at all, and a tip id that has
  // no row in the language table.
  const game::LevelBean withTip{.m_id = 101, .m_tips = 60001};
  const game::LevelBean noTip{.m_id = 102, .m_tips = 0};
  const game::LevelBean unknownTip{.m_id = 103, .m_tips = 69999};

  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgRaceStart, std::any(&withTip));
  EXPECT_EQ(uis.haveTipCtr->selectedPage(), "true");
  EXPECT_EQ(Text(uis.tips.tipTxt), "Drag to steer");
  EXPECT_TRUE(uis.tips.root->visible());
  EXPECT_TRUE(uis.tips.start->IsPlaying());

  // This row is sent by value and the others by pointer; the window has to accept both forms in
  // the std::any.
  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgRaceStart, std::any(noTip));
  EXPECT_EQ(uis.haveTipCtr->selectedPage(), "false");
  EXPECT_FALSE(uis.tips.root->visible());
  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgRaceStart, std::any(&unknownTip));
  EXPECT_EQ(Text(uis.tips.tipTxt), "") << "a missing text row shows nothing";

  // After a rebirth the guide shows until the next touch restarts the race (message 2).
  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgGuide, std::any());
  EXPECT_EQ(uis.guideCtr->selectedPage(), "true");
  EXPECT_TRUE(uis.guideTxt->visible());
  // An id the window does not know, sent while the guide is showing, so that a wrong reaction
  // would be visible.
  ui().SendWindowMessage("BattleWindow", 7, std::any());
  EXPECT_EQ(uis.guideCtr->selectedPage(), "true") << "other ids are ignored";
  // The race start hides the guide even when the level has no tip of its own.
  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgRaceStart, std::any(&noTip));
  EXPECT_EQ(uis.guideCtr->selectedPage(), "false");
  EXPECT_FALSE(uis.guideTxt->visible());
}

// A number lives between 0.5 and 0.9 s of game time, while its rise runs on real time. Which page
// it shows depends on whether the car that was hit is the host.
TEST_F(BattleWindowTest, DamageNumbersMarkTheHostAndLeaveOnGameTime) {
  auto* other = engine::GameObject::Create("ai", runtime->transform())->AddComponent<game::CarHost>();
  other->SetIsHost(false);
  // The two cars stand far apart, so a number placed at the wrong car would fail the position
  // checks.
  other->transform()->SetPosition({100, 300, 0});
  host->transform()->SetPosition({400, 600, 0});
  OpenHud();
  struct Case {
    game::Car* car;
    int damage;
    const char* page;
    const char* text;
  };
  for (const Case& c : {Case{host, 35, "self", "-35"}, Case{other, 7, "other", "-7"}}) {
    SCOPED_TRACE(c.page);
    ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgHurt,
                           std::any(BattleWindow::HurtPayload(engine::Handle<game::Car>(c.car), c.damage)));
    auto shows = ChildrenOf(Pane(), BattleWindow::kHurtShowItem);
    // Exactly one in the second round as well, because the first number has gone by then.
    ASSERT_EQ(shows.size(), 1u);
    auto* show = static_cast<engine::ui::UIComponent*>(shows[0]);
    EXPECT_EQ(show->GetChild("value")->text(), c.text);
    EXPECT_EQ(show->GetController("target")->selectedPage(), c.page);
    // Around the car: x within 1 unit, up to 3 units below it (UI y grows downwards).
    const engine::Vector3 p = c.car->transform()->position();
    // World y grows upwards and UI y downwards, hence 960 - y. The host at (400, 600) gets its
    // number at x 399 to 401 and y 360 to 363.
    const engine::Vector2 at = Centre(show, Pane());
    EXPECT_GE(at.x, p.x - 1.001f);
    EXPECT_LE(at.x, p.x + 1.001f);
    EXPECT_GE(at.y, 960 - p.y - 0.001f);
    EXPECT_LE(at.y, 960 - p.y + 3.001f);
    Seconds(0.45f);
    EXPECT_EQ(ChildrenOf(Pane(), BattleWindow::kHurtShowItem).size(), 1u) << "lives at least 0.5 s";
    // 0.95 s in all, just past the longest life.
    Seconds(0.5f);
    EXPECT_TRUE(ChildrenOf(Pane(), BattleWindow::kHurtShowItem).empty()) << "gone after at most 0.9 s";
  }

  // In slow motion the number stays for its game-time life while its rise plays at full speed.
  engine::Time::SetTimeScale(0.25f);
  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgHurt,
                         std::any(BattleWindow::HurtPayload(engine::Handle<game::Car>(host), 1)));
  auto* show = static_cast<engine::ui::UIComponent*>(ChildrenOf(Pane(), BattleWindow::kHurtShowItem).at(0));
  // One real second is 0.25 s of game time here, below the shortest life of 0.5 s, so the number
  // is still there although its rise has ended.
  Seconds(1.0f);
  EXPECT_EQ(ChildrenOf(Pane(), BattleWindow::kHurtShowItem).size(), 1u);
  EXPECT_FALSE(show->GetTransition("show")->IsPlaying());

  // A car that is gone by the time the message arrives shows nothing.
  engine::Handle<game::Car> gone(other);
  // Destroyed at once, so the handle is already empty when the message is handled. The one number
  // counted below is the host's from the slow-motion part.
  engine::Object::DestroyImmediate(other->gameObject());
  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgHurt,
                         std::any(BattleWindow::HurtPayload(gone, 3)));
  EXPECT_EQ(ChildrenOf(Pane(), BattleWindow::kHurtShowItem).size(), 1u);
}

// On a curved road a car far ahead is drawn well off its straight-road position; its damage number
// goes where the car is drawn, as the energy orb does.
TEST_F(BattleWindowTest, ADamageNumberFollowsTheBentRoadToItsCar) {
  runtime->mainCameraTransform = engine::Handle<engine::Transform>(camera->transform());
  runtime->curCurveValue = {0.5f, 0, 0};
  // The car is placed well ahead, at z 100, because the bend shifts a car by its distance. The
  // camera is orthographic, so depth alone would not move it on screen.
  host->transform()->SetPosition({270, 300, 100});
  OpenHud();
  const engine::Vector3 drawn = runtime->ConvertToCurvePos(host->transform()->position());
  // Guards the test itself: with a shift no larger than the 1 unit scatter, a number placed on the
  // straight road could pass too.
  ASSERT_GT(drawn.x - 270, 10) << "the bend moves the car well past the scatter";
  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgHurt,
                         std::any(BattleWindow::HurtPayload(engine::Handle<game::Car>(host), 9)));
  auto shows = ChildrenOf(Pane(), BattleWindow::kHurtShowItem);
  ASSERT_EQ(shows.size(), 1u);
  const engine::Vector2 at = Centre(static_cast<engine::ui::UIComponent*>(shows[0]), Pane());
  // The tolerance is the 1 unit scatter plus half a unit; y below allows the same half unit around
  // its range of 0 to 3.
  EXPECT_NEAR(at.x, drawn.x, 1.5f);
  EXPECT_GE(at.y, 960 - drawn.y - 0.5f);
  EXPECT_LE(at.y, 960 - drawn.y + 3.5f);
}

// Flight time follows from distance: 500 units take 500 ms, so the orb is under way at 0.25 s,
// close at 0.45 s and gone at 0.55 s.
TEST_F(BattleWindowTest, AnOrbFliesToTheEnergyBarForAMillisecondPerUnit) {
  int models = 0;
  engine::Resources::RegisterTemplate(BattleWindow::kEnergyFlyPath, [&models](engine::Transform* parent) {
    ++models;
    return engine::GameObject::Create("EnergyFly", parent);
  });
  BattleWindow* hud = OpenHud();
  // Measured in pane coordinates. The message carries a world position, so y is turned back with
  // 960 - y before sending.
  const engine::Vector2 barCentre = Centre(hud->uis.energyProgress, Pane());
  // 500 units straight below the bar's centre.
  ui().SendWindowMessage("BattleWindow", BattleWindow::kMsgEnergyFly,
                         std::any(engine::Vector3(barCentre.x, 960 - (barCentre.y + 500), 0)));
  auto orbs = ChildrenOf(Pane(), BattleWindow::kModelFlyItem);
  ASSERT_EQ(orbs.size(), 1u);
  EXPECT_EQ(models, 1);
  auto* orb = static_cast<engine::ui::UIComponent*>(orbs[0]);
  auto* loader = orb->GetChildAs<engine::ui::UILoader>("loader");
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(loader->model(), nullptr);
  // The model belongs to the level's object tree and not to the UI, so removing the orb has to
  // destroy it separately.
  EXPECT_EQ(loader->model()->transform()->parent(), runtime->transform());
  EXPECT_FLOAT_EQ(loader->modelParameter(), 0.2f);
  // Keeps track of the model without owning it; the loader cannot be asked once the orb is gone.
  engine::Handle<engine::GameObject> model(loader->model());
  EXPECT_NEAR(Centre(orb, Pane()).y, barCentre.y + 500, 0.01f);

  Seconds(0.25f);
  // The margins of 10 units at either end rule out an orb that has not left or has already
  // arrived.
  EXPECT_LT(Centre(orb, Pane()).y, barCentre.y + 490) << "on its way";
  EXPECT_GT(Centre(orb, Pane()).y, barCentre.y + 10);
  Seconds(0.2f);
  EXPECT_NEAR(Centre(orb, Pane()).x, barCentre.x, 0.01f);
  // The flight slows towards its end: at constant speed the orb would still be 50 units away after
  // 0.45 s of 0.5 s.
  EXPECT_NEAR(Centre(orb, Pane()).y, barCentre.y, 15.0f) << "nearly there after 0.45 s";
  ASSERT_EQ(ChildrenOf(Pane(), BattleWindow::kModelFlyItem).size(), 1u);
  Seconds(0.1f);
  EXPECT_TRUE(ChildrenOf(Pane(), BattleWindow::kModelFlyItem).empty()) << "removed when the flight is over";
  // The model's destruction completes with a frame, so the handle is checked after one more.
  Frames(1);
  EXPECT_FALSE(model) << "its model goes with it";
}

// With none of its children found, every part of the HUD must do without them: opening, the host's
// events, each message and closing.
TEST_F(BattleWindowTest, APackageItemWithoutItsChildrenLogsAndStaysUsable) {
  engine::ui::UIPackage::RemovePackage("Main");
  engine::ui::UIPackage::AddPackageFromText(
      R"({"name":"Main","items":[{"name":"BattleWindow","kind":"component","width":540,"height":960}]})");
  // Capture begins before the window opens, since the missing children are reported while it is
  // being built.
  engine::LogCapture cap;
  BattleWindow* hud = OpenHud();
  EXPECT_FALSE(hud->uis.valid());
  EXPECT_TRUE(cap.Contains("missing child pauseBtn"));
  // Each setter raises an event that the HUD would normally show on a child it does not have here.
  host->SetRank(4);
  host->SetHp(3);
  host->SetEnergy(50);
  const game::LevelBean level{.m_id = 1, .m_tips = 60001};
  // Id 1 goes out with an empty payload; the other three get the type their handler expects, so
  // each handler gets past reading its payload.
  for (int id : {1, 2, 3, 4}) {
    std::any payload;
    if (id == 2) payload = &level;
    if (id == 3) payload = BattleWindow::HurtPayload(engine::Handle<game::Car>(host), 5);
    if (id == 4) payload = engine::Vector3(1, 2, 3);
    ui().SendWindowMessage("BattleWindow", id, payload);
  }
  // Gives anything the messages may have started time to run before the log is checked.
  Seconds(1.0f);
  EXPECT_TRUE(cap.Contains("HurtShow is missing"));
  ui().CloseWindow("BattleWindow");
  EXPECT_EQ(ui().GetWindow("BattleWindow"), nullptr);
}

}  // namespace
}  // namespace hudtest
