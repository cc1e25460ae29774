// The race from the player's side: touches start it and steer the host, the acceleration effect,
// and the end at the finish.
#include "game/archive/Archive.h"
#include "game/battle/FollowCamera.h"
#include "game/battle/InputManager.h"
#include "game/battle/InputTypes.h"
#include "game/battle/MainScene.h"
#include "game/data/LevelTables.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace game {
namespace {

// Sideways travel of the steering target for a drag across the whole screen width.
constexpr float kDragUnitsPerScreen = 19.0f;
constexpr int kAccelerateSound = 1009;
constexpr int kGameEndSound = 1011;
// What the HUD's pause button sends the pause window with its open.
constexpr int kPauseWindowMsg = 2;

}  // namespace

namespace {

bool RaceScreenOnTop(const std::string& top) { return top == "BattleWindow" || top == "MainWindow"; }

}  // namespace

void MainScene::OnScreenTouchBegin(int id, const engine::Vector3& pos) {
  if (InputManager::Singleton().IsTouchUI()) return;
  if (!RaceScreenOnTop(UIManager::Singleton().GetTopWindow())) return;
  if (id != 0) return;
  CarHost* h = LiveHost();
  if (!h) return;
  lastTouchScreenPoint = engine::Vector2(pos.x, pos.y);
  StartDriving(*h);
}

CarHost* MainScene::LiveHost() const {
  // A host that has died this frame is only taken down at its end; it counts as none already.
  CarHost* h = host.Get();
  return h && !h->IsDead() ? h : nullptr;
}

void MainScene::StartDriving(CarHost& h) {
  PlayGame();
  h.SetDrive(true);
  h.SetIdlingDrive(false);
  h.SetTargetX(h.transform()->position().x);
}

void MainScene::OnControlAction(ControlAction action) {
  UIManager& ui = UIManager::Singleton();
  const std::string top = ui.GetTopWindow();
  switch (action) {
    case ControlAction::SteerLeft:
    case ControlAction::SteerRight:
    case ControlAction::Confirm: {
      CarHost* h = LiveHost();
      if (!pause || !h || !RaceScreenOnTop(top)) return;
      // Confirm belongs to the window's primary button when it has one (pressed, or about to be).
      if (action == ControlAction::Confirm &&
          (InputManager::Singleton().actionTaken() || ui.GetPrimaryButton(top)))
        return;
      StartDriving(*h);
      return;
    }
    case ControlAction::Pause:
      if (top == "PauseWindow") {
        ui.CloseWindow("PauseWindow");
      } else {
        PauseRace();
      }
      return;
    default:
      return;
  }
}

void MainScene::OnSteer(float steer, float deltaTime) {
  if (steer == 0.0f || deltaTime <= 0.0f || pause) return;
  CarHost* h = LiveHost();
  if (!h || !RaceScreenOnTop(UIManager::Singleton().GetTopWindow())) return;
  // The sideways travel of a finger sweeping that share of the screen, as OnScreenDrag turns it.
  h->SetTargetX(h->targetX() + steer * kSteerScreensPerSecond * deltaTime * kDragUnitsPerScreen);
}

void MainScene::PauseRace() {
  UIManager& ui = UIManager::Singleton();
  if (pause || !ui.IsWindowOpen("BattleWindow") || ui.IsWindowOpen("PauseWindow")) return;
  ui.OpenWindowWithMsg("PauseWindow", UILayer::HUD1, kPauseWindowMsg, std::any());
}

void MainScene::OnApplicationFocus(bool focused) {
  if (!focused) PauseRace();
}

void MainScene::OnApplicationPause(bool paused) {
  if (paused) PauseRace();
}

// Each call adds only the movement since the last one. On a screen 1080 wide, a drag of 108 pixels
// shifts the target by 1.9 units.
void MainScene::OnScreenDrag(const DragGesture& gesture) {
  CarHost* h = host.Get();
  if (!h) return;
  const float width = engine::Camera::screenSize().x;
  h->SetTargetX(h->targetX() + (gesture.position.x - lastTouchScreenPoint.x) * kDragUnitsPerScreen / width);
  lastTouchScreenPoint = gesture.position;
}

// Lifting the finger does not pause the race; it only switches the host to idling until the next
// touch.
void MainScene::OnScreenTouchEnd(int id, const engine::Vector3& /*pos*/) {
  if (id != 0) return;
  if (CarHost* h = host.Get()) h->SetIdlingDrive(true);
}

// Every accepted touch calls this, so the pause check makes it act once per start or resume.
void MainScene::PlayGame() {
  if (!pause) return;
  UIManager& ui = UIManager::Singleton();
  if (FollowCamera* cam = cameraFollowObj.Get()) cam->StartRun();
  ui.HideWindow("MainWindow");
  pause = false;
  ResHelper::Haptic(engine::HapticImpulse::Light);
  if (LevelRuntime* runtime = LevelRuntime::Instance.Get()) runtime->Play();

  // A battle window that is still open means a resumed run, so the start event is logged only when
  // the window has to be opened. map_level counts from 1: with no level passed yet it is 1.
  if (!ui.IsWindowOpen("BattleWindow")) {
    ui.OpenWindow("BattleWindow", UILayer::HUD1, true);
    const bool bonus = levelCfg && levelCfg->type() != LevelType::Normal;
    const Params params{{"play_type", bonus ? "bonus" : "normal"},
                        {"map_level", Archive::TotalPassLevelCount() + 1}};
    AnalyticsManager::LogEvent("gt_start_play", params);
  }
  ui.SendWindowMessage("BattleWindow", 2, levelCfg);
}

void MainScene::OnHostCarAccelerate() {
  if (engine::GameObject* effect = accCameraEffectObj.Get()) effect->SetActive(true);
  ResHelper::Haptic(engine::HapticImpulse::Medium);
  ResHelper::PlaySound(kAccelerateSound);
}

void MainScene::OnHostAccelerateEnd() {
  if (engine::GameObject* effect = accCameraEffectObj.Get()) effect->SetActive(false);
}

void MainScene::GameEnd() {
  pause = true;
  tryOutCarId = 0;
  UIManager& ui = UIManager::Singleton();
  ui.CloseWindow("BattleWindow");
  ui.OpenWindow("EndWindow", UILayer::HUD1, true);
  if (LevelRuntime* runtime = LevelRuntime::Instance.Get()) runtime->GameEnd();
  ResHelper::StopAllSound();
  ResHelper::PlaySound(kGameEndSound);
  // The level progress and the pass count belong together; the end of a race is a safe point.
  Archive::Group progress;
  Archive::AddLevelIndex();
  Archive::AddPassLevelCount();
}

}  // namespace game
