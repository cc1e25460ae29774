#include "game/app/WindowManagerSetup.h"

#include "game/app/CSWindowRegister.h"
#include "game/battle/InputManager.h"
#include "game/res/ResHelper.h"
#include "game/ui/UIManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIStage.h"

namespace game {
namespace {

// Back goes to the top window's back, confirm clicks its primary button; both wait for the window's
// open animation. A click taken here is not also a touch of the race.
void OnWindowControl(ControlAction action) {
  UIManager& ui = UIManager::Singleton();
  if (action == ControlAction::Back) {
    ui.OnSystemBackKey();
  } else if (action == ControlAction::Confirm) {
    if (engine::ui::UIButton* button = ui.GetTopPrimaryButton()) {
      InputManager::Singleton().TakeAction();
      button->FireClick();
    }
  }
}

void OnSoundSwitch(bool on) {
  UIManager::SetGlobalButtonAudio(on ? ResHelper::GetSoundClip(ResHelper::kButtonClickSoundId) : nullptr);
}

}  // namespace

void InitWindowManager() {
  UIManager& ui = UIManager::Singleton();
  if (ui.isInit) return;
  ui.Init();
  CSWindowRegister::Register();
  InputManager& input = InputManager::Singleton();
  const InputManager::ActionDownCallback control(&OnWindowControl);
  input.UnRegisterActionDownHandle(control);
  input.RegisterActionDownHandle(control);
  // A press the UI took in this frame stays the UI's, though its click may have changed the screen.
  input.SetTouchUIProbe([] {
    engine::ui::UIStage& stage = engine::ui::UIStage::Instance();
    return stage.IsTouchUI() || stage.PressedOnUIThisFrame();
  });
  ConnectButtonSound();
}

void ConnectButtonSound() { ResHelper::SetSoundSwitchHandler(&OnSoundSwitch); }

}  // namespace game
