#include "platform/input/SdlGamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputState.h"

namespace engine {
namespace {

struct OpenPad {
  SDL_JoystickID id;
  SDL_GameController* controller;
};

std::vector<OpenPad>& Pads() {
  static std::vector<OpenPad> pads;
  return pads;
}

OpenPad* Find(SDL_JoystickID id) {
  for (OpenPad& pad : Pads())
    if (pad.id == id) return &pad;
  return nullptr;
}

bool ButtonFromSdl(Uint8 button, GamepadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      out = GamepadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = GamepadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = GamepadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = GamepadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = GamepadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      out = GamepadButton::Guide;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = GamepadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = GamepadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = GamepadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = GamepadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = GamepadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = GamepadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = GamepadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = GamepadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = GamepadButton::DpadRight;
      return true;
    default:
      return false;  // paddles, touchpad press, share: nothing the game binds
  }
}

bool AxisFromSdl(Uint8 axis, GamepadAxis& out, float& sign) {
  sign = 1.0f;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = GamepadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = GamepadAxis::LeftY;
      sign = -1.0f;
      return true;  // SDL: +y down
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = GamepadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = GamepadAxis::RightY;
      sign = -1.0f;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = GamepadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = GamepadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

void Added(int deviceIndex, InputState& state) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Errorf("gamepad {} cannot be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Find(id)) {
    SDL_GameControllerClose(controller);  // opened already; drop the second reference
    return;
  }
  Pads().push_back({id, controller});
  state.PadConnected(id);
  const char* name = SDL_GameControllerName(controller);
  Log::Infof("gamepad connected: {}{}", name ? name : "unnamed pad",
             SDL_GameControllerHasRumble(controller) ? " (rumble)" : "");
}

void Removed(SDL_JoystickID id, InputState& state) {
  OpenPad* pad = Find(id);
  if (!pad) return;
  SDL_GameControllerClose(pad->controller);
  std::erase_if(Pads(), [id](const OpenPad& p) { return p.id == id; });
  state.PadDisconnected(id);
  Log::Info("gamepad disconnected");
}

}  // namespace

bool SdlGamepads::Start() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Errorf("gamepads are off: {}", SDL_GetError());
    return false;
  }
  return true;
}

void SdlGamepads::Stop() {
  for (OpenPad& pad : Pads()) SDL_GameControllerClose(pad.controller);
  Pads().clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Handle(const SDL_Event& e, InputState& state) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Added(e.cdevice.which, state);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Removed(e.cdevice.which, state);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamepadButton button;
      if (Find(e.cbutton.which) && ButtonFromSdl(e.cbutton.button, button))
        state.PadButton(e.cbutton.which, button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis axis;
      float sign;
      if (Find(e.caxis.which) && AxisFromSdl(e.caxis.axis, axis, sign))
        state.PadAxis(e.caxis.which, axis, std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f) * sign);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYBATTERYUPDATED:
      return true;
    default:
      return false;
  }
}

int SdlGamepads::openCount() { return static_cast<int>(Pads().size()); }

bool SdlGamepads::Rumble(float strength, int milliseconds) {
  const auto motor = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  bool rumbled = false;
  for (OpenPad& pad : Pads())
    rumbled |= SDL_GameControllerRumble(pad.controller, motor, motor,
                                        static_cast<Uint32>(std::max(0, milliseconds))) == 0;
  return rumbled;
}

}  // namespace engine
