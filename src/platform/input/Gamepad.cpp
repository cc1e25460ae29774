#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {
namespace {

constexpr const char* kNames[kGamepadButtonCount] = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DpadUp",
    "DpadDown",
    "DpadLeft",
    "DpadRight",
    "LeftStickLeft",
    "LeftStickRight",
    "LeftStickUp",
    "LeftStickDown",
    "RightStickLeft",
    "RightStickRight",
    "RightStickUp",
    "RightStickDown",
    "LeftTrigger",
    "RightTrigger",
};

}  // namespace

std::optional<GamepadAxisButton> AxisOfButton(GamepadButton button) {
  switch (button) {
    case GamepadButton::LeftStickLeft:
      return GamepadAxisButton{GamepadAxis::LeftX, -1};
    case GamepadButton::LeftStickRight:
      return GamepadAxisButton{GamepadAxis::LeftX, 1};
    case GamepadButton::LeftStickUp:
      return GamepadAxisButton{GamepadAxis::LeftY, 1};
    case GamepadButton::LeftStickDown:
      return GamepadAxisButton{GamepadAxis::LeftY, -1};
    case GamepadButton::RightStickLeft:
      return GamepadAxisButton{GamepadAxis::RightX, -1};
    case GamepadButton::RightStickRight:
      return GamepadAxisButton{GamepadAxis::RightX, 1};
    case GamepadButton::RightStickUp:
      return GamepadAxisButton{GamepadAxis::RightY, 1};
    case GamepadButton::RightStickDown:
      return GamepadAxisButton{GamepadAxis::RightY, -1};
    case GamepadButton::LeftTrigger:
      return GamepadAxisButton{GamepadAxis::LeftTrigger, 1};
    case GamepadButton::RightTrigger:
      return GamepadAxisButton{GamepadAxis::RightTrigger, 1};
    default:
      return std::nullopt;
  }
}

float ApplyDeadZone(float value) {
  const float a = std::fabs(value);
  if (!(a > kStickDeadZone)) return 0.0f;  // NaN reads as the centre
  return std::min(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone));
}

std::string_view GamepadButtonName(GamepadButton button) {
  const int i = static_cast<int>(button);
  return i >= 0 && i < kGamepadButtonCount ? kNames[i] : "None";
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (int i = 0; i < kGamepadButtonCount; ++i)
    if (name == kNames[i]) return static_cast<GamepadButton>(i);
  return std::nullopt;
}

}  // namespace engine
