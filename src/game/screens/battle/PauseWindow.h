#pragma once
// The pause popup of a race: stops the game (time scale 0) while it is shown, offers continue, quit
// to the home screen (which restarts the level) and the sound, music and vibration switches.
#include <any>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_PauseWindowUis.h"

namespace engine::ui {
class UIButton;
}

namespace game {

class PauseWindow : public BoundWindow<Main_PauseWindowUis> {
 public:
  PauseWindow() : BoundWindow("PauseWindow", WinResConfig::PauseWindow) {}
  ~PauseWindow() override;

  void OnInit() override;
  void OnOpenAnimationCmp() override;
  void OnShown() override;
  void OnHide() override;
  void HandleMessage(int msgId, const std::any& para) override;
  void OnSystemBackKey() override { Back(); }

  // Continue, close, the background and the back key.
  void Back();
  // Home: close everything, report the unfinished race and restart the level.
  void Quit();

  float oldTimeScale = 1.0f;

 private:
  void Pause();
  void Resume();
  void RefreshToggles();
  static void SetToggle(engine::ui::UIButton* button, bool on);

  bool paused_ = false;
  bool backgroundWired_ = false;
};

}  // namespace game
