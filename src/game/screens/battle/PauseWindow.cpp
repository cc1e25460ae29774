/*
 * Holds the game still by setting the global time scale to 0, and puts the earlier scale back when
 * the popup goes. The freeze starts with a message, not with the opening itself. Hiding and
 * destruction both end in Resume, where `paused_` lets only the first of them act. Quitting closes
 * the windows, logs the run as incomplete and then restarts the scene.
 */
#include "game/screens/battle/PauseWindow.h"

#include "game/archive/Archive.h"
#include "game/battle/MainScene.h"
#include "game/data/LevelTables.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIGraph.h"

namespace game {
namespace {

// The battle scene's slow-motion ramp runs on unscaled time; left running under the pause it would
// write the time scale back up and the race would go on behind the popup.
engine::TweenOwner SlowMotionOwner() {
  // Looked up afresh on each call, because the scene or its holder may have gone between pausing
  // and resuming.
  MainScene* scene = MainScene::Instance;
  return scene && scene->timeScaleHolder ? engine::TweenOwner(scene->timeScaleHolder) : engine::TweenOwner();
}

// Accepts a null object, so a child absent from the package costs only its own button.
template <class F>
void OnClick(engine::ui::UIObject* object, F&& f) {
  if (object) object->onClick().Add([f = std::forward<F>(f)](engine::ui::EventContext&) { f(); });
}

}  // namespace

// Covers a window destroyed without being hidden: the time scale is global and would otherwise
// stay at 0.
PauseWindow::~PauseWindow() { Resume(); }

void PauseWindow::OnInit() {
  // Comes first because everything after it reads `uis`.
  BoundWindow::OnInit();
  if (!uis.valid())
    engine::Log::Error("PauseWindow: the package item lacks children; some buttons do nothing");
  OnClick(uis.contineBtn, [this] { Back(); });
  OnClick(uis.closeBtn, [this] { Back(); });
  OnClick(uis.backToMainBtn, [this] { Quit(); });
  OnClick(uis.musicToggleBtn, [this] {
    // The flag is flipped in ResHelper and the buttons are redrawn from there, so they show the
    // stored setting.
    ResHelper::SetMusicFlag(!ResHelper::MusicFlag());
    RefreshToggles();
  });
  OnClick(uis.vibrationToggleBtn, [this] {
    ResHelper::SetVibrationFlag(!ResHelper::VibrationFlag());
    RefreshToggles();
  });
  OnClick(uis.soundToggleBtn, [this] {
    ResHelper::SetSoundFlag(!ResHelper::SoundFlag());
    RefreshToggles();
  });
}

void PauseWindow::OnOpenAnimationCmp() {
  // Listeners are added, not replaced, so wiring again at a later opening would run Back several
  // times for one press.
  if (backgroundWired_) return;
  backgroundWired_ = true;
  // The dimming background is the popup's mask, whether the base window drew it or the content did.
  OnClick(bgMask.Get(), [this] { Back(); });
  OnClick(uis.bg, [this] { Back(); });
}

void PauseWindow::OnShown() { RefreshToggles(); }

void PauseWindow::OnHide() { Resume(); }

// The id and the payload are not looked at; whatever message arrives pauses.
void PauseWindow::HandleMessage(int, const std::any&) { Pause(); }

void PauseWindow::Pause() {
  // A second pause message must not take our own 0 for the scale to return to.
  if (!paused_) {
    // Paused during slow motion at 0.5, this keeps 0.5, and Resume returns to it rather than to 1.
    oldTimeScale = engine::Time::timeScale();
    engine::Tweens::Pause(SlowMotionOwner());
    paused_ = true;
  }
  // Outside the check on purpose: a repeated message sets 0 again even if something has changed
  // the scale since.
  engine::Time::SetTimeScale(0.0f);
}

void PauseWindow::Resume() {
  if (!paused_) return;
  paused_ = false;
  // The scale is put back before the ramp resumes, so the ramp's later writes are not overwritten
  // by the saved value.
  engine::Time::SetTimeScale(oldTimeScale);
  engine::Tweens::Resume(SlowMotionOwner());
}

// Only closes the window; the time scale comes back through OnHide.
void PauseWindow::Back() { UIManager::Singleton().CloseWindow("PauseWindow"); }

void PauseWindow::Quit() {
  // Nothing below uses the window's own members, so closing may release it. Keep it that way when
  // adding steps.
  UIManager::Singleton().CloseAllWindow(true);
  const int mapLevel = Archive::TotalPassLevelCount() + 1;
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  if (runtime) {
    const LevelStatistics& s = runtime->statistics;
    // Repeats the keys and order of EndWindowSupport::EndPlayParams, so a change to the event has
    // to be made in both. The reward fields are 0 because quitting pays nothing here.
    Params params{{"map_level", mapLevel},
                  {"play_type", runtime->levelCfg.type() == LevelType::Normal ? "normal" : "bonus"},
                  {"result", "incomplete"},
                  {"duration", s.passUseTime},
                  {"kill", s.killAICount},
                  {"percentage", s.hostMileage},
                  {"rank", s.hostRank},
                  {"deathType", "none"},
                  {"revive_behavior", s.rebirthCount},
                  {"behavior", "none"},
                  {"adMultiple", 1},
                  {"levelGem", 0},
                  {"levelCoin", 0},
                  {"failTimes", Archive::GetLevelFaileCount(mapLevel)},
                  {"car_id", s.hostId},
                  {"car_power", s.carPower},
                  {"car_level", s.hostLevel}};
    for (int i = 0; i < 4; ++i) params.Add("car_weapon" + std::to_string(i + 1), s.hostWeaponLevels[i]);
    AnalyticsManager::LogEvent("gt_end_play", params);
  } else {
    engine::Log::Error("PauseWindow: no level is running; the quit is not reported");
  }
  if (MainScene* scene = MainScene::Instance) {
    // Comes after the log, which reads the record of the run being given up. It runs even when
    // there was no level to report.
    scene->ReStart();
  } else {
    engine::Log::Error("PauseWindow: no battle scene to restart");
  }
}

void PauseWindow::RefreshToggles() {
  SetToggle(uis.soundToggleBtn, ResHelper::SoundFlag());
  SetToggle(uis.musicToggleBtn, ResHelper::MusicFlag());
  SetToggle(uis.vibrationToggleBtn, ResHelper::VibrationFlag());
}

void PauseWindow::SetToggle(engine::ui::UIButton* button, bool on) {
  if (!button) return;
  // Needs a "toggle" controller with pages "on" and "off"; a button without the controller is left
  // as it is.
  if (engine::ui::UIController* toggle = button->GetController("toggle"))
    toggle->SetSelectedPage(on ? "on" : "off", false);
}

}  // namespace game
