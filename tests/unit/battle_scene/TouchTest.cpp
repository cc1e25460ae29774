// Touches and drags against the battle: what starts the race, what steers, what is ignored.
#include <gtest/gtest.h>

#include <functional>

#include "BattleSession.h"
#include "game/archive/Archive.h"
#include "game/battle/InputTypes.h"
#include "game/screens/battle/PauseWindow.h"
#include "game/ui/BaseWindow.h"
#include "platform/input/InputState.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComponent.h"

namespace battletest {
namespace {

using engine::ui::UIObject;

// The first button below `root`, depth first.
engine::ui::UIButton* FindButton(UIObject* root) {
  // The root itself is tested first, so a button is returned without a look at its children. A
  // null root fails both casts and gives null.
  if (auto* button = dynamic_cast<engine::ui::UIButton*>(root)) return button;
  if (auto* com = dynamic_cast<engine::ui::UIComponent*>(root))
    for (int i = 0; i < com->numChildren(); ++i)
      if (auto* found = FindButton(com->GetChildAt(i))) return found;
  return nullptr;
}

class TouchTest : public BattleSession {};

TEST_F(TouchTest, AFingerOnAHudButtonNeitherStartsTheRaceNorResetsTheSteering) {
  ASSERT_TRUE(StartGame());
  // The HUD is opened by hand because the race has not started, and the first half needs a button
  // on screen while the scene is still paused.
  game::BaseWindow* hud = ui().OpenWindow("BattleWindow", game::UILayer::HUD1, true);
  ASSERT_TRUE(hud);
  Frames(2);
  engine::ui::UIButton* button = FindButton(hud);
  ASSERT_TRUE(button) << "the HUD has no button";
  auto& stage = engine::ui::UIStage::Instance();
  // The middle of the button goes from its own space to the stage and then to screen pixels, which
  // is what touches are given in.
  const engine::Vector2 centre =
      stage.UIToScreen(button->LocalToGlobal({button->width() / 2, button->height() / 2}));
  const engine::Vector3 onButton(centre.x, centre.y, 0);

  // The pointer is where the platform input last put the finger (no click: the button would act).
  stage.SetPointerPosition(centre);
  // This checks the setup: with the pointer off the button, the expectations below would test an
  // ordinary touch.
  ASSERT_TRUE(game::InputManager::Singleton().IsTouchUI());
  scene->OnScreenTouchBegin(0, onButton);
  EXPECT_TRUE(scene->pause);
  EXPECT_EQ(EventCount("gt_start_play"), 0);

  // Racing: the steering target stays where the drags put it.
  stage.SetPointerPosition({-1, -1});  // off every UI object
  Touch();
  ASSERT_FALSE(scene->pause);
  // A touch that counts sets the target to the car's own x, so a 3 that survives the touch shows
  // that the handler turned it away.
  host()->SetTargetX(3);
  stage.SetPointerPosition(centre);
  scene->OnScreenTouchBegin(0, onButton);
  EXPECT_FLOAT_EQ(host()->targetX(), 3);
}

// A quick click whose press and release reach the same frame: the pause window's "Home" takes it and
// puts the home screen up within that frame, and the press must not then count as the first touch
// of the race on the new screen.
TEST_F(TouchTest, AClickTakenByAButtonDoesNotStartTheRaceOnTheScreenItOpens) {
  ASSERT_TRUE(StartGame());
  Touch();
  ASSERT_FALSE(scene->pause);
  auto* pause = dynamic_cast<game::PauseWindow*>(
      ui().OpenWindowWithMsg("PauseWindow", game::UILayer::HUD1, 2, std::any()));
  ASSERT_TRUE(pause && pause->uis.backToMainBtn);
  Seconds(1);
  auto& stage = engine::ui::UIStage::Instance();
  const UIObject* home = pause->uis.backToMainBtn;
  const engine::Vector2 at = stage.UIToScreen(home->LocalToGlobal({home->width() / 2, home->height() / 2}));
  const int starts = EventCount("gt_start_play");
  engine::InputState::Instance().MouseButton(0, true, at);
  engine::InputState::Instance().MouseButton(0, false, at);
  Frames(3);
  EXPECT_EQ(EventCount("gt_end_play"), 1) << "Home was pressed";
  EXPECT_EQ(Top(), "MainWindow");
  EXPECT_TRUE(scene->pause) << "the race waits for a touch of its own";
  EXPECT_EQ(EventCount("gt_start_play"), starts);
}

TEST_F(TouchTest, OnlyTheFirstFingerStartsSteersAndIdles) {
  ASSERT_TRUE(StartGame());
  Touch(1);
  EXPECT_TRUE(scene->pause);
  EXPECT_FALSE(host()->drive());

  scene->OnScreenTouchBegin(0, {0, 480, 0});
  ASSERT_FALSE(scene->pause);
  EXPECT_TRUE(host()->drive());
  EXPECT_FALSE(host()->idlingDrive());
  const float start = host()->targetX();
  EXPECT_FLOAT_EQ(start, host()->transform()->position().x);

  // A swipe over the whole screen width moves the target 19 units (the car clamps it later).
  game::DragGesture drag;
  drag.position = {engine::Camera::screenSize().x, 480};
  scene->OnScreenDrag(drag);
  EXPECT_NEAR(host()->targetX(), start + 19, 1e-4f);

  host()->SetTargetX(2);
  scene->OnScreenTouchBegin(1, {500, 100, 0});
  EXPECT_FLOAT_EQ(host()->targetX(), 2);
  scene->OnScreenTouchEnd(1, {500, 100, 0});
  EXPECT_FALSE(host()->idlingDrive());
  scene->OnScreenTouchEnd(0, {500, 100, 0});
  EXPECT_TRUE(host()->idlingDrive());
}

TEST_F(TouchTest, TouchesAreIgnoredWhileTheFailEndOrPauseWindowIsOnTop) {
  ASSERT_TRUE(StartGame());
  for (const char* window : {"FailWindow", "EndWindow", "PauseWindow"}) {
    SCOPED_TRACE(window);
    ASSERT_TRUE(ui().OpenWindow(window, game::UILayer::HUD1, true));
    ASSERT_EQ(Top(), window);
    Touch();
    EXPECT_TRUE(scene->pause);
    EXPECT_FALSE(host()->drive());
    ui().CloseWindow(window);
    engine::Time::SetTimeScale(1);
  }
  ASSERT_EQ(Top(), "MainWindow");
  Touch();
  EXPECT_FALSE(scene->pause);
}

TEST_F(TouchTest, TheFirstTouchStartsTheRaceOnceWithOneHudAndOneStartEvent) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(ui().IsWindowOpen("MainWindow"));
  // The finger lands in the middle of the home screen, where the road shows through.
  engine::ui::UIStage::Instance().SetPointerPosition({270, 480});
  // Unlike Touch(), this goes through the input manager and so also covers the scene's
  // subscription to it.
  game::InputManager::Singleton().SendMouseDown({270, 480, 0});
  EXPECT_FALSE(scene->pause);
  EXPECT_FALSE(ui().IsWindowOpen("MainWindow"));
  EXPECT_NE(ui().GetWindow("MainWindow"), nullptr);  // hidden, not closed
  EXPECT_TRUE(ui().IsWindowOpen("BattleWindow"));
  EXPECT_TRUE(runtime()->isPlaying);
  game::BaseWindow* hud = ui().GetWindow("BattleWindow");

  Frames(5);
  Touch();
  // Both a touch during the race and a direct second call must leave the HUD and the event count
  // alone.
  scene->PlayGame();
  EXPECT_EQ(ui().GetWindow("BattleWindow"), hud);
  ASSERT_EQ(EventCount("gt_start_play"), 1);
  for (const std::string& line : events()) {
    if (line.find("gt_start_play") == std::string::npos) continue;
    EXPECT_NE(line.find("\"play_type\":\"normal\""), std::string::npos) << line;
    // The closing quote is part of the pattern, so a level 10 would not pass for level 1.
    EXPECT_NE(line.find("\"map_level\":\"1\""), std::string::npos) << line;
  }
}

TEST_F(TouchTest, ADiamondLevelStartsAsABonusPlay) {
  engine::PreferenceStore::Instance().SetInt("TotalPassLevelCount", 3);
  ASSERT_TRUE(StartGame());
  // The fourth level of the first theme pays diamonds.
  game::Archive::SetLevelIndex(3);
  scene->LoadLevel();
  ASSERT_EQ(scene->levelCfg->type(), game::LevelType::Diamond);
  Touch();
  // The level was loaded twice, but only the touch that starts the race writes the event.
  ASSERT_EQ(EventCount("gt_start_play"), 1);
  for (const std::string& line : events()) {
    if (line.find("gt_start_play") == std::string::npos) continue;
    EXPECT_NE(line.find("\"play_type\":\"bonus\""), std::string::npos) << line;
    // The logged level counts from 1 and the archive's index from 0, so index 3 appears as 4.
    EXPECT_NE(line.find("\"map_level\":\"4\""), std::string::npos) << line;
  }
}

TEST_F(TouchTest, AHiddenSceneTakesNoTouchesAndAShownOneBuildsANewHost) {
  ASSERT_TRUE(StartGame());
  const engine::Handle<game::CarHost> before = scene->host;
  // The count is compared with itself, since other parts may subscribe too; hiding must take away
  // exactly one handler.
  const size_t handlers = game::InputManager::Singleton().onMouseDown.size();
  scene->Hide();
  EXPECT_FALSE(runtime()->cameraRoot->gameObject()->activeSelf());
  EXPECT_EQ(game::InputManager::Singleton().onMouseDown.size(), handlers - 1);
  // The touch has to come through the input manager, because a direct call to the handler would
  // bypass the removed subscription.
  game::InputManager::Singleton().SendMouseDown({270, 480, 0});
  EXPECT_TRUE(scene->pause);

  scene->Show();
  Frames(1);
  EXPECT_TRUE(runtime()->cameraRoot->gameObject()->activeSelf());
  ASSERT_TRUE(host());
  EXPECT_FALSE(before);  // replaced
  // The scene and the runtime each keep a handle to the host, and both must lead to the new one.
  EXPECT_EQ(runtime()->host.Get(), host());
  game::InputManager::Singleton().SendMouseDown({270, 480, 0});
  EXPECT_FALSE(scene->pause);
}

}  // namespace
}  // namespace battletest
