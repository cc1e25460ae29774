/*
 * Fills the settings window from the services that own the values and writes each change back to
 * them. A switch or slider calls its service and then refresh(), which redraws from what the
 * services report, so the window keeps no setting of its own. The control rows are built when the
 * window is bound; later only their texts are redrawn. Rebinding turns on capture_: StartCapture
 * fills it and starts listening, CapturedKey or CapturedPadButton stores the new binding, and
 * CancelCapture empties it and stops listening.
 */
#include "game/screens/meta/SettingWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/InputManager.h"
#include "game/res/ResHelper.h"
#include "game/screens/meta/MetaUi.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputBinding.h"
#include "platform/input/KeyCode.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/sdk/AppVersion.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIProgressBar.h"
#include "ui/Main_ControlRowUis.h"

namespace game {

namespace {

void ShowSwitch(engine::ui::UIObject* button, bool on) {
  metaui::SetPage(button, "toggle", on ? "on" : "off");
}

// The volume under a touch at `stagePoint`: its place along the slider's track, 0 at the left end and
// 100 at the right, clamped to the track.
int VolumeAt(engine::ui::UIProgressBar& slider, engine::Vector2 stagePoint) {
  const engine::ui::UIObject* track = metaui::Child(&slider, "track");
  const float left = track ? track->x() : 0.0f;
  const float width = track ? track->width() : slider.width();
  // Without a width there is no place to compute, so the slider's present value comes back and the
  // caller sees no change.
  if (width <= 0) return static_cast<int>(slider.value());
  // With a track at x 20 and 200 wide, a touch at local x 70 gives (70 - 20) / 200 = 0.25, which
  // is 25 percent.
  const float along = (slider.GlobalToLocal(stagePoint).x - left) / width;
  return static_cast<int>(std::lround(std::clamp(along, 0.0f, 1.0f) * ResHelper::kFullVolume));
}

void ShowVolume(engine::ui::UIProgressBar* slider, int textId, int percent) {
  if (!slider) return;
  metaui::SetChildText(slider, "nameTxt", metaui::Text(textId));
  slider->SetMax(ResHelper::kFullVolume);
  slider->SetValue(static_cast<float>(percent));
  engine::ui::UIObject* track = metaui::Child(slider, "track");
  engine::ui::UIObject* grip = metaui::Child(slider, "grip");
  // The grip is centred on the value: a track at 20, 200 wide, at 25 percent with a grip 30 wide
  // puts its left edge at 20 + 50 - 15 = 55.
  if (track && grip)
    grip->SetX(track->x() + track->width() * percent / ResHelper::kFullVolume - grip->width() * 0.5f);
}

}  // namespace

// The registered key handler points at this window, so it must be gone before the window is.
// Nothing is redrawn here, unlike in CancelCapture.
SettingWindow::~SettingWindow() { ListenForInput(false); }

void SettingWindow::OnBound() {
  closeOnMaskTap = true;
  metaui::SetClick(uis.musicToggleBtn, [this] { ToggleMusic(); });
  metaui::SetClick(uis.vibrationToggleBtn, [this] { ToggleVibration(); });
  metaui::SetClick(uis.soundToggleBtn, [this] { ToggleSound(); });
  metaui::SetClick(uis.qualityToggleBtn, [this] { ToggleQuality(); });
  BindVolumeSlider(uis.musicVolumeSlider, &ResHelper::SetMusicVolume);
  BindVolumeSlider(uis.soundVolumeSlider, &ResHelper::SetSoundVolume);
  metaui::SetClick(uis.resetControlsBtn, [this] {
    // A waiting row must stop waiting before the defaults return, or the next key would overwrite
    // one of them. CancelCapture redraws only if a capture was running, hence the RefreshControls
    // below.
    CancelCapture();
    ControlBindings::Singleton().ResetAllToDefaults();
    RefreshControls();
  });
  BuildControls();
}

void SettingWindow::OnShown() { refresh(); }

void SettingWindow::SetLanguage(const std::string& lang) {
  BoundWindow::SetLanguage(lang);
  // The control rows are list items: the window's own texts do not reach them.
  if (uis.controlList)
    for (int i = 0; i < uis.controlList->numChildren(); ++i)
      metaui::ApplyItemLanguage<Main_ControlRowUis>(uis.controlList->GetChildAt(i));
  refresh();
}

// A hidden window must not keep listening, or a key meant for something else would be stored as a
// binding.
void SettingWindow::OnHide() { CancelCapture(); }

// While a control waits for input, back gives up the capture and leaves the window open; the next
// press closes it.
void SettingWindow::OnSystemBackKey() {
  if (capturing()) {
    CancelCapture();
    return;
  }
  CloseSelf();
}

void SettingWindow::refresh() {
  ShowSwitch(uis.musicToggleBtn, ResHelper::MusicFlag());
  ShowSwitch(uis.soundToggleBtn, ResHelper::SoundFlag());
  ShowSwitch(uis.vibrationToggleBtn, ResHelper::VibrationFlag());
  ShowVolume(uis.musicVolumeSlider, kMusicVolumeText, ResHelper::MusicVolume());
  ShowVolume(uis.soundVolumeSlider, kSoundVolumeText, ResHelper::SoundVolume());
  ShowSwitch(uis.qualityToggleBtn, engine::GraphicsQuality::current() == engine::GraphicsQualityLevel::High);
  metaui::SetText(uis.versionTxt, metaui::Format(302, engine::AppVersion::Get()));
  RefreshControls();
}

void SettingWindow::ToggleMusic() {
  ResHelper::SetMusicFlag(!ResHelper::MusicFlag());
  refresh();
}

void SettingWindow::ToggleSound() {
  ResHelper::SetSoundFlag(!ResHelper::SoundFlag());
  refresh();
}

void SettingWindow::ToggleVibration() {
  ResHelper::SetVibrationFlag(!ResHelper::VibrationFlag());
  refresh();
}

void SettingWindow::ToggleQuality() {
  engine::GraphicsQuality::Toggle();
  refresh();
}

void SettingWindow::BindVolumeSlider(engine::ui::UIProgressBar* slider, void (*setVolume)(int percent)) {
  if (!slider) return;
  // A touch on the slider puts the volume there; dragging moves it along. Only a new whole percent is
  // stored.
  auto follow = [this, slider, setVolume](engine::ui::EventContext& context) {
    const int percent = VolumeAt(*slider, context.position);
    // refresh() leaves the stored volume in the slider, so this compares the touch with what is
    // stored: a finger moving within 25 percent writes nothing, reaching 26 writes once.
    if (percent != static_cast<int>(slider->value())) setVolume(percent);
    refresh();
  };
  slider->onTouchBegin().Add(follow);
  slider->onTouchMove().Add(follow);
}

void SettingWindow::BuildControls() {
  engine::ui::UIList* list = uis.controlList;
  if (!list) return;
  list->RemoveChildrenToPool();
  for (const ControlBindings::Control& control : ControlBindings::Controls()) {
    engine::ui::UIObject* row = list->AddItemFromPool();
    if (!row) break;
    // The control's name is the row's key: RefreshControls turns it back into an action to find
    // the texts to show.
    row->SetData(std::string(control.name));
    const ControlAction action = control.action;
    // The texts follow the order of ControlAction: the action with value 2 takes text 310 + 2 =
    // 312.
    metaui::SetChildText(row, "nameTxt", metaui::Text(kControlNameFirstText + static_cast<int>(action)));
    metaui::SetClick(metaui::Child(row, "changeBtn"), [this, action] { StartCapture(action); });
    metaui::ApplyItemLanguage<Main_ControlRowUis>(row);
  }
  RefreshControls();
}

void SettingWindow::RefreshControls() {
  engine::ui::UIList* list = uis.controlList;
  if (!list) return;
  const ControlBindings& bindings = ControlBindings::Singleton();
  for (int i = 0; i < list->numChildren(); ++i) {
    engine::ui::UIObject* row = list->GetChildAt(i);
    const std::optional<ControlAction> action = ControlBindings::FromName(row->data());
    if (!action) continue;
    // An empty capture_ equals no action, so without a capture every row shows its bindings.
    const bool waiting = capture_ == action;
    metaui::SetChildText(row, "keysTxt", waiting ? metaui::Text(kWaitingText) : bindings.Text(*action));
  }
}

// Calling this for another control while one is waiting moves the capture there; the listeners are
// already on and stay as they are.
void SettingWindow::StartCapture(ControlAction action) {
  capture_ = action;
  ListenForInput(true);
  RefreshControls();
}

void SettingWindow::CancelCapture() {
  if (!capture_) return;
  // Emptied before the redraw, so that the row shows its bindings again instead of the waiting
  // text.
  capture_.reset();
  ListenForInput(false);
  RefreshControls();
}

void SettingWindow::ListenForInput(bool on) {
  // Keeps registering and unregistering in pairs: repeated calls with the same state do nothing.
  if (on == listening_) return;
  listening_ = on;
  InputManager& input = InputManager::Singleton();
  const InputManager::KeyDownCallback handler(this, &SettingWindow::OnKeyDown);
  if (on) {
    input.RegisterKeyDownHandle(handler);
    // The poll belongs to the content pane's tweens; without a pane only the keyboard is listened
    // to.
    if (engine::ui::UIComponent* pane = contentPane())
      padPoll_ = engine::Tweens::RepeatWhile(pane->tweenOwner(), 0.0f, [this] {
                   return PollPadButtons();
                 }).SetUnscaled();
  } else {
    input.UnRegisterKeyDownHandle(handler);
    padPoll_.Kill();
  }
}

void SettingWindow::OnKeyDown(int keyCode) { CapturedKey(keyCode); }

bool SettingWindow::PollPadButtons() {
  InputSource* source = InputManager::Singleton().inputSource();
  // With no input source yet, the poll goes on as long as a capture waits.
  if (!capture_ || !source) return capture_.has_value();
  for (int button = 0; button < engine::kGamepadButtonCount; ++button)
    if (source->GetPadButtonDown(button)) {
      CapturedPadButton(button);
      break;
    }
  // False once a button was taken, since CapturedPadButton empties capture_; that ends the
  // polling.
  return capture_.has_value();
}

void SettingWindow::CapturedKey(int keyCode) {
  if (!capture_) return;
  if (keyCode == static_cast<int>(engine::KeyCode::Escape)) {
    CancelCapture();
    return;
  }
  ControlBindings& bindings = ControlBindings::Singleton();
  // Starts from the present binding, so that only the keys are replaced and the pad buttons stay.
  engine::InputBinding binding = bindings.Get(*capture_);
  binding.keys = {static_cast<engine::KeyCode>(keyCode)};
  bindings.Set(*capture_, binding);
  // Comes last, because Set still needs the action in capture_. It also stops the listening and
  // redraws the rows with the new key.
  CancelCapture();
}

void SettingWindow::CapturedPadButton(int button) {
  if (!capture_) return;
  ControlBindings& bindings = ControlBindings::Singleton();
  // The mirror of CapturedKey: the pad buttons are replaced by this one and the keys stay.
  engine::InputBinding binding = bindings.Get(*capture_);
  binding.buttons = {static_cast<engine::GamepadButton>(button)};
  bindings.Set(*capture_, binding);
  CancelCapture();
}

}  // namespace game
