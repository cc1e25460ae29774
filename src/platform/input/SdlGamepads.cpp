/*
 * Keeps a list of the controllers SDL has open and turns their events into calls on the input
 * state. An added event opens the controller and lists it under its SDL instance id; button and
 * axis events are passed on only for listed ids, after translation through the two tables; a
 * removed event closes the controller and unlists it. The same list tells Rumble and Stop which
 * controllers to reach. Start has to succeed before SDL reports any controllers.
 */
#include "platform/input/SdlGamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>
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

// Each handle in the list is owned by it and is closed exactly once, in Removed or Stop.
std::vector<OpenPad>& Pads() {
  static std::vector<OpenPad> pads;
  return pads;
}

// The pointer is good only until the list next grows or shrinks.
OpenPad* Find(SDL_JoystickID id) {
  for (OpenPad& pad : Pads())
    if (pad.id == id) return &pad;
  return nullptr;
}

// SDL's controller layout onto ours; paddles, the touchpad press and the share button are nothing
// the game binds.
constexpr std::pair<SDL_GameControllerButton, GamepadButton> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, GamepadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
};

struct AxisMapping {
  SDL_GameControllerAxis sdl;
  GamepadAxis axis;
  float sign;  // SDL counts the sticks' y downwards, we upwards
};
constexpr AxisMapping kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX, 1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY, -1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::RightX, 1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::RightY, -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::LeftTrigger, 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::RightTrigger, 1.0f},
};

// Bound by reference so that the returned pointer leads into the static table and not to a copy
// that dies with the loop. Null means the button has no counterpart here.
const GamepadButton* ButtonFromSdl(Uint8 button) {
  for (const auto& [sdl, ours] : kButtons)
    if (sdl == button) return &ours;
  return nullptr;
}

const AxisMapping* AxisFromSdl(Uint8 axis) {
  for (const AxisMapping& m : kAxes)
    if (m.sdl == axis) return &m;
  return nullptr;
}

// Takes a device index, which is SDL's position in the current device list and can shift as pads
// come and go; everything after the open uses the instance id, which stays with the pad while it
// is connected.
void Added(int deviceIndex, InputState& state) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Errorf("gamepad {} cannot be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Find(id)) {
    // SDL counts opens of the same controller, so this close only undoes the open above and the
    // listed handle keeps working.
    SDL_GameControllerClose(controller);  // opened already; drop the second reference
    return;
  }
  Pads().push_back({id, controller});
  state.PadConnected(id);
  const char* name = SDL_GameControllerName(controller);
  Log::Infof("gamepad connected: {}{}", name ? name : "unnamed pad",
             SDL_GameControllerHasRumble(controller) ? " (rumble)" : "");
}

// Takes an instance id, unlike Added. An id that was never opened, or is already gone, does
// nothing.
void Removed(SDL_JoystickID id, InputState& state) {
  OpenPad* pad = Find(id);
  if (!pad) return;
  // Close before erasing: the pointer into the list is no longer usable once the entry is removed.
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
  // The handles belong to the subsystem, so they are closed before it shuts down.
  for (OpenPad& pad : Pads()) SDL_GameControllerClose(pad.controller);
  Pads().clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns true even when an event is dropped, so the caller does not try to interpret it again.
bool SdlGamepads::Handle(const SDL_Event& e, InputState& state) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index; in the other controller events below it is an
      // instance id.
      Added(e.cdevice.which, state);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Removed(e.cdevice.which, state);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const GamepadButton* button = ButtonFromSdl(e.cbutton.button); button && Find(e.cbutton.which))
        state.PadButton(e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // Raw values run from -32768 to 32767, so the low end divides to slightly under -1 and is
      // clamped. A stick pushed fully up reports -32768, becomes -1 and, with sign -1, arrives as
      // +1.
      if (const AxisMapping* m = AxisFromSdl(e.caxis.axis); m && Find(e.caxis.which))
        state.PadAxis(e.caxis.which, m->axis, std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f) * m->sign);
      return true;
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
  // Scales to SDL's 16-bit motor range: 0.5 gives 32767. Clamping first keeps the cast from
  // overflowing.
  const auto motor = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  bool rumbled = false;
  // SDL returns 0 on success. The |= calls every pad even after one has rumbled, where a
  // short-circuiting || would stop at the first. A negative duration counts as 0.
  for (OpenPad& pad : Pads())
    rumbled |= SDL_GameControllerRumble(pad.controller, motor, motor,
                                        static_cast<Uint32>(std::max(0, milliseconds))) == 0;
  return rumbled;
}

}  // namespace engine
