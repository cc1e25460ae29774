#pragma once
// Settings: music, sound and vibration switches, the music and sound volumes (sliders: a touch or a
// drag along the track sets the percent), the graphics quality, the keyboard and gamepad
// controls (each shows what it is bound to; "change" waits for the next key or pad button, which
// replaces the control's keys or pad buttons; Escape cancels), and the version. All of it is kept
// in the save by the services that own it.
#include <optional>
#include <string>

#include "game/battle/ControlBindings.h"
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "platform/tween/Tween.h"
#include "ui/Main_SettingWindowUis.h"

namespace game {

class SettingWindow : public BoundWindow<Main_SettingWindowUis> {
 public:
  static constexpr int kControlNameFirstText = 310;  // + the control's position in ControlAction
  static constexpr int kWaitingText = 307;
  static constexpr int kMusicVolumeText = 308;
  static constexpr int kSoundVolumeText = 309;

  SettingWindow() : BoundWindow("SettingWindow", WinResConfig::SettingWindow) {}
  ~SettingWindow() override;

  void OnShown() override;
  void SetLanguage(const std::string& lang) override;
  void OnHide() override;
  void OnSystemBackKey() override;
  void refresh();

  void ToggleMusic();
  void ToggleSound();
  void ToggleVibration();
  void ToggleQuality();
  // Waits for the next key or pad button for `action`.
  void StartCapture(ControlAction action);
  // What the capture does with a pressed key (engine::KeyCode) or pad button (engine::GamepadButton).
  void CapturedKey(int keyCode);
  void CapturedPadButton(int button);
  void CancelCapture();
  bool capturing() const { return capture_.has_value(); }

 protected:
  void OnBound() override;

 private:
  void BindVolumeSlider(engine::ui::UIProgressBar* slider, void (*setVolume)(int percent));
  void BuildControls();
  void RefreshControls();
  void ListenForInput(bool on);
  void OnKeyDown(int keyCode);
  bool PollPadButtons();

  std::optional<ControlAction> capture_;
  bool listening_ = false;
  engine::Tween padPoll_;
};

}  // namespace game
