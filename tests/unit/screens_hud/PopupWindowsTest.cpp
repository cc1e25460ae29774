// The pause, reward, item-fly and tips windows on the real package, driven by taps through the
// stage's hit test as the autopilot drives them.
#include "HudFixture.h"
#include "game/battle/MainScene.h"
#include "game/data/LevelTables.h"
#include "game/data/RewardItem.h"
#include "game/res/ResHelper.h"
#include "game/screens/battle/ItemFlyWindow.h"
#include "game/screens/battle/PauseWindow.h"
#include "game/screens/battle/RewardWindow.h"
#include "game/screens/battle/TipsWindow.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UITextField.h"
#include "support/CarTestAccess.h"

namespace hudtest {
namespace {

using game::ItemFlyWindow;
using game::PauseWindow;
using game::RewardWindow;
using game::TipsWindow;

// Opens each popup through ui() with a message number and a std::any payload, lets the fixture run
// time, then taps a control or the background and reads back the window state. The time scale, the
// ResHelper switches and MainScene::Instance are global, so what one step sets is still in force
// for the next. Animations and icons have to run while the time scale is 0, whereas the tip's
// timer and the race have to stand still.
class PopupWindowsTest : public HudTest {
 protected:
  // Message 2 with an empty payload is what pauses the game. A missing window is recorded with
  // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
  PauseWindow* OpenPause() {
    ui().OpenWindowWithMsg("PauseWindow", game::UILayer::HUD1, 2, std::any());
    Seconds(0.3f);  // the open animation runs although the game stands still
    auto* pause = Window<PauseWindow>("PauseWindow");
    EXPECT_NE(pause, nullptr);
    return pause;
  }
  // Reads the state a toggle displays rather than the flag behind it. A null button gives
  // "<missing>", so the comparison fails with a readable text.
  static std::string Page(engine::ui::UIButton* toggle) {
    return toggle ? toggle->GetController("toggle")->selectedPage() : "<missing>";
  }
};

TEST_F(PopupWindowsTest, EveryWayBackFromThePauseRestoresTheTimeScale) {
  enum Way { Continue, Close, Background, BackKey };
  for (Way way : {Continue, Close, Background, BackKey}) {
    SCOPED_TRACE(way);
    // The Close pass starts from 0.5, so a window that simply set the scale to 1 on closing would
    // fail there. The other passes start from 1.
    engine::Time::SetTimeScale(way == Close ? 0.5f : 1.0f);
    const float before = engine::Time::timeScale();
    PauseWindow* pause = OpenPause();
    ASSERT_TRUE(pause->uis.valid());
    EXPECT_TRUE(pause->isOpenAnimationCmp);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The scale is already 0 here. If this message saved it again, closing would restore 0 and the
    // check against the earlier scale would fail.
    ui().SendWindowMessage("PauseWindow", 2, std::any());  // a second pause keeps the scale to return to
    EXPECT_EQ(Text(pause->uis.contineBtn), "Continue");
    switch (way) {
      case Continue:
        Tap(pause->uis.contineBtn);
        break;
      case Close:
        Tap(pause->uis.closeBtn);
        break;
      case Background:
        // Taps a point beside the popup's buttons, where the hit test finds the background.
        engine::ui::UIStage::Instance().TapUI({270, 40});
        break;
      case BackKey:
        // The back key has no place on the stage to tap, so its handler is called directly.
        pause->OnSystemBackKey();
        break;
    }
    EXPECT_FALSE(ui().IsWindowOpen("PauseWindow"));
    EXPECT_EQ(engine::Time::timeScale(), before);
    Seconds(0.3f);
  }
}

// The ramp runs on unscaled time, so a scale of 0 does not stop it by itself. The test catches it
// part way, pauses for longer than the whole ramp takes, and expects it to resume from the same
// value.
TEST_F(PopupWindowsTest, TheSlowMotionRampWaitsUnderThePause) {
  game::MainScene scene;
  game::MainScene::Instance = &scene;
  // What the battle scene's slow motion does: an unscaled ramp back to 1 on timeScaleHolder.
  engine::Time::SetTimeScale(0.15f);
  // Without SetUnscaled the ramp would stand still at scale 0 in any case, and the check under the
  // pause would prove nothing.
  engine::Tweens::Value(scene.timeScaleHolder, 0.15f, 1.0f, 0.3f, [](float v) {
    engine::Time::SetTimeScale(v);
  }).SetUnscaled();
  Frames(3);
  // Read before the popup opens, since the pause overwrites the scale with 0. This is the value
  // the continue has to bring back.
  const float atPause = engine::Time::timeScale();
  PauseWindow* pause = OpenPause();
  // Longer than the ramp's full 0.3 s, so a ramp that kept running would have set the scale to 1
  // by now.
  Seconds(0.5f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the ramp must not restart the race behind the popup";
  Tap(pause->uis.contineBtn);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), atPause);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "and it finishes after the continue";
  // The scene is a local of this test. The global pointer has to be cleared before it goes out of
  // scope, or later code would reach a destroyed object.
  game::MainScene::Instance = nullptr;
}

TEST_F(PopupWindowsTest, QuitClosesEverythingAndReportsAnIncompleteRace) {
  // The Diamond type is reported below as "bonus". The id is 7 while map_level is expected to be
  // "1", so the event does not simply pass on m_id.
  runtime->levelCfg = game::LevelBean{.m_id = 7, .m_type = game::LevelType::Diamond};
  runtime->statistics.killAICount = 2;
  runtime->statistics.hostMileage = 0.25f;
  runtime->statistics.hostRank = 3;
  // OpenPause runs frames before the quit, so a rank set only in the statistics would be
  // overwritten before it is reported.
  game::CarTestAccess::_rank(*host) =
      3;  // the runtime copies the host's place into the statistics every frame
  runtime->statistics.hostWeaponLevels = {4, 5, 6, 7};
  // A second window besides the pause, to show that quitting closes more than the popup that was
  // tapped.
  ui().OpenWindow("BattleWindow", game::UILayer::HUD1, true);
  PauseWindow* pause = OpenPause();
  // Capturing has to start before the tap, because the message is logged while the quit is
  // handled.
  engine::LogCapture cap;
  Tap(pause->uis.backToMainBtn);
  EXPECT_EQ(ui().GetWindow("BattleWindow"), nullptr);
  EXPECT_EQ(ui().GetWindow("PauseWindow"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(cap.Contains("no battle scene to restart"));
  // Ends the test unless exactly one event was sent, since the lines below index the first one.
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["name"], "gt_end_play");
  const nlohmann::json& params = analytics[0]["params"];
  for (auto [key, value] : std::vector<std::pair<const char*, const char*>>{{"map_level", "1"},
                                                                            {"play_type", "bonus"},
                                                                            {"result", "incomplete"},
                                                                            {"kill", "2"},
                                                                            {"percentage", "0.25"},
                                                                            {"rank", "3"},
                                                                            {"deathType", "none"},
                                                                            {"behavior", "none"},
                                                                            {"adMultiple", "1"},
                                                                            {"levelGem", "0"},
                                                                            {"levelCoin", "0"},
                                                                            {"car_weapon1", "4"},
                                                                            {"car_weapon4", "7"}})
    EXPECT_EQ(params.value(key, "<none>"), value) << key;
}

TEST_F(PopupWindowsTest, TogglesFlipTheirSwitchesAndSoundTakesTheClickSoundWithIt) {
  // Sound starts on and music off, so the two taps below cover both directions of a switch.
  game::ResHelper::SetSoundFlag(true);
  game::ResHelper::SetMusicFlag(false);
  PauseWindow* pause = OpenPause();
  EXPECT_EQ(Page(pause->uis.soundToggleBtn), "on");
  EXPECT_EQ(Page(pause->uis.musicToggleBtn), "off");
  EXPECT_EQ(Page(pause->uis.vibrationToggleBtn), game::ResHelper::VibrationFlag() ? "on" : "off");

  Tap(pause->uis.soundToggleBtn);
  EXPECT_FALSE(game::ResHelper::SoundFlag());
  EXPECT_FALSE(game::UIManager::IsButtonSoundEnabled());
  EXPECT_EQ(Page(pause->uis.soundToggleBtn), "off");
  Tap(pause->uis.musicToggleBtn);
  EXPECT_TRUE(game::ResHelper::MusicFlag());
  EXPECT_EQ(Page(pause->uis.musicToggleBtn), "on");
  // The test does not set vibration beforehand, so it remembers the current value and only checks
  // that the tap inverts it.
  const bool vibration = game::ResHelper::VibrationFlag();
  Tap(pause->uis.vibrationToggleBtn);
  EXPECT_EQ(game::ResHelper::VibrationFlag(), !vibration);
  EXPECT_TRUE(ui().IsWindowOpen("PauseWindow")) << "switches do not close the popup";
  // Still 0: changing a switch must not let the race run on behind the popup.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(PopupWindowsTest, TheRewardListIsARowOf222UnitsPerThreeRewards) {
  struct Case {
    std::vector<game::RewardItem> rewards;
    float height;
    int slots;
  };
  // Four rewards need two rows, 2 x 222 = 444, and three need one. In the last case id 999 gets no
  // slot, which leaves 3 slots, but the height still counts all four rewards and stays at 444.
  for (const Case& c :
       {Case{{{1101, 3}, {2, 10}, {1, 4}, {2, 9}}, 444, 4}, Case{{{1101, 3}, {2, 10}, {1, 4}}, 222, 3},
        Case{{{1101, 3}, {999, 1}, {1, 4}, {2, 9}}, 444, 3}}) {
    SCOPED_TRACE(c.height);
    // The window stays open between the passes, so each message has to replace the previous list.
    // Slots left over from the first case would make the second show more than 3.
    ui().OpenWindowWithMsg("RewardWindow", game::UILayer::HUD3, RewardWindow::kMsgShow, std::any(c.rewards));
    auto* window = Window<RewardWindow>("RewardWindow");
    ASSERT_NE(window, nullptr);
    engine::ui::UIList* list = window->uis.itemList;
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->height(), c.height);
    ASSERT_EQ(list->numItems(), c.slots);
    // Every case begins with {1101, 3}, so the same icon, frame and count are expected in each
    // pass.
    auto* first = static_cast<engine::ui::UIComponent*>(list->GetChildAt(0));
    EXPECT_EQ(first->GetChildAs<engine::ui::UILoader>("iconLoader")->url(), "ui://Main/icon_shard_scrapper");
    EXPECT_EQ(first->GetChildAs<engine::ui::UILoader>("bgLoader")->url(), "ui://Main/frame_rare");
    EXPECT_EQ(first->GetChild("title")->text(), "3");
  }
  auto* window = Window<RewardWindow>("RewardWindow");
  EXPECT_EQ(Text(window->uis.titleTxt), "Reward");
  Seconds(0.3f);
  Tap(window->uis.closeBtn);
  EXPECT_EQ(ui().GetWindow("RewardWindow"), nullptr);
  // Opened afresh, because the close button has just removed the window and the background is a
  // second way out.
  ui().OpenWindowWithMsg("RewardWindow", game::UILayer::HUD3, RewardWindow::kMsgShow,
                         std::any(std::vector<game::RewardItem>{{2, 1}}));
  Seconds(0.3f);
  engine::ui::UIStage::Instance().TapUI({270, 40});  // the dimmed background
  EXPECT_EQ(ui().GetWindow("RewardWindow"), nullptr);
}

TEST_F(PopupWindowsTest, CurrencyIconsBurstFromTheStartAndFlyToTheirBalance) {
  // The pairs fit a tenth of the amount held between 5 and 30: 120 gives 12, 0 and 5 are raised to
  // 5, and 1000 and 5000 are cut to 30.
  for (auto [count, icons] :
       std::vector<std::pair<int, int>>{{0, 5}, {5, 5}, {120, 12}, {1000, 30}, {5000, 30}})
    EXPECT_EQ(ItemFlyWindow::IconCount(count), icons) << count;

  // A 100 x 50 button at (200, 600) has its centre at (250, 625), the point from which the icons
  // are expected to start.
  auto start = std::make_shared<engine::ui::UIButton>();
  start->SetSize(100, 50);
  start->SetXY(200, 600);
  engine::ui::UIStage::Instance().root().AddChild(start);
  engine::Time::SetTimeScale(0.0f);  // the icons fly on real time, also under a paused game
  ui().OpenWindowWithMsg("ItemFlyWindow", game::UILayer::Notice, ItemFlyWindow::kMsgFly,
                         std::any(game::UIManagerExtension::ItemFlyPayload(start.get(), {{2, 120}, {1, 5}})));
  auto* window = Window<ItemFlyWindow>("ItemFlyWindow");
  ASSERT_NE(window, nullptr);
  engine::ui::UIComponent* pane = window->contentPane();
  auto icons = ChildrenOf(pane, ItemFlyWindow::kIconItem);
  // 12 icons for the 120 of item 2 plus the minimum of 5 for the 5 of item 1.
  ASSERT_EQ(icons.size(), 17u);
  int coins = 0;
  // No time has been run since the window opened, so every icon must still sit on the button's
  // centre.
  for (engine::ui::UIObject* icon : icons) {
    const engine::Vector2 c = Centre(icon, pane);
    EXPECT_NEAR(c.x, 250, 0.01f);
    EXPECT_NEAR(c.y, 625, 0.01f);
    if (static_cast<engine::ui::UIComponent*>(icon)->GetController("icon")->selectedPage() == "coin") ++coins;
  }
  EXPECT_EQ(coins, 12);
  Seconds(0.08f);  // bursting: within 0.6 x the button's size around its centre
  for (engine::ui::UIObject* icon : ChildrenOf(pane, ItemFlyWindow::kIconItem)) {
    const engine::Vector2 c = Centre(icon, pane);
    // 0.6 x 100 is 60 across and 0.6 x 50 is 30 down; the extra 0.01 allows for float error.
    EXPECT_LE(std::abs(c.x - 250), 60.01f);
    EXPECT_LE(std::abs(c.y - 625), 30.01f);
  }
  // 1.08 s in all, still short of the slowest icon's 1.4 s. The 0.4 s that follow bring it to 1.48
  // s.
  Seconds(1.0f);
  EXPECT_FALSE(ChildrenOf(pane, ItemFlyWindow::kIconItem).empty()) << "the slowest need 1.4 s";
  Seconds(0.4f);
  EXPECT_TRUE(ChildrenOf(pane, ItemFlyWindow::kIconItem).empty()) << "every icon is removed on arrival";
  EXPECT_TRUE(ui().IsWindowOpen("ItemFlyWindow")) << "the overlay stays";
  EXPECT_EQ(ui().GetTopWindow(), "") << "and never counts as the top window";
}

TEST_F(PopupWindowsTest, ATipHidesAfterOneSecondOfGameTime) {
  game::UIManagerExtension::ShowTip(ui(), 1101);
  auto* tips = Window<TipsWindow>("TipsWindow");
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(Text(tips->uis.tipTxt), "Paused");
  Seconds(0.6f);
  // Sent 0.6 s into the first tip. The next check comes 1.2 s after the first tip but 0.6 s after
  // this one, so the window is only still open if the timer began again.
  ui().OpenWindowWithMsg("TipsWindow", game::UILayer::Notice, TipsWindow::kMsgShow,
                         std::any(std::string("again")));
  EXPECT_EQ(Text(tips->uis.tipTxt), "again");
  Seconds(0.6f);
  EXPECT_TRUE(ui().IsWindowOpen("TipsWindow")) << "the second tip restarted the second";
  // Brings the second tip to 1.1 s, just past its one second.
  Seconds(0.5f);
  EXPECT_FALSE(ui().IsWindowOpen("TipsWindow"));

  // Under the pause the second does not run; a payload that is not a text shows nothing.
  engine::Time::SetTimeScale(0.0f);
  // The payload is an int where a string is expected. The window still opens and its timer still
  // applies; only the text is empty.
  ui().OpenWindowWithMsg("TipsWindow", game::UILayer::Notice, TipsWindow::kMsgShow, std::any(42));
  // Reads through the pointer from the first open, so the test relies on the hidden window being
  // kept and opened again instead of rebuilt.
  EXPECT_EQ(Text(tips->uis.tipTxt), "");
  // Two seconds at scale 0 add no game time, so the tip has its full second left when the scale
  // returns to 1.
  Seconds(2.0f);
  EXPECT_TRUE(ui().IsWindowOpen("TipsWindow"));
  engine::Time::SetTimeScale(1.0f);
  Seconds(1.1f);
  EXPECT_FALSE(ui().IsWindowOpen("TipsWindow"));
}

}  // namespace
}  // namespace hudtest
