/*
 * Three conversions let the rest of the input code treat sticks, triggers and plain buttons alike:
 * button to axis direction, raw deflection to usable strength, and button to text and back. They
 * hold no changing state and search small constant tables.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {
namespace {

// Indexed by the button's numeric value, so the order must follow the enum entry for entry.
// Changing a spelling makes bindings already stored as text fail to parse.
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
  struct Along {
    GamepadButton button;
    GamepadAxisButton axis;
  };
  static constexpr Along kAlong[] = {
      {GamepadButton::LeftStickLeft, {GamepadAxis::LeftX, -1}},
      {GamepadButton::LeftStickRight, {GamepadAxis::LeftX, 1}},
      {GamepadButton::LeftStickUp, {GamepadAxis::LeftY, 1}},
      {GamepadButton::LeftStickDown, {GamepadAxis::LeftY, -1}},
      {GamepadButton::RightStickLeft, {GamepadAxis::RightX, -1}},
      {GamepadButton::RightStickRight, {GamepadAxis::RightX, 1}},
      {GamepadButton::RightStickUp, {GamepadAxis::RightY, 1}},
      {GamepadButton::RightStickDown, {GamepadAxis::RightY, -1}},
      {GamepadButton::LeftTrigger, {GamepadAxis::LeftTrigger, 1}},
      {GamepadButton::RightTrigger, {GamepadAxis::RightTrigger, 1}},
  };
  for (const Along& a : kAlong)
    if (a.button == button) return a.axis;
  return std::nullopt;
}

// The sign is dropped, so callers apply direction themselves. With a dead zone of 0.2, 0.6 gives
// (0.6 - 0.2) / 0.8 = 0.5.
float ApplyDeadZone(float value) {
  const float a = std::fabs(value);
  if (!(a > kStickDeadZone)) return 0.0f;  // NaN reads as the centre
  return std::min(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone));
}

std::string_view GamepadButtonName(GamepadButton button) {
  // A value cast from an arbitrary integer may be negative or too large, so both ends are checked
  // before indexing.
  const int i = static_cast<int>(button);
  return i >= 0 && i < kGamepadButtonCount ? kNames[i] : "None";
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (int i = 0; i < kGamepadButtonCount; ++i)
    if (name == kNames[i]) return static_cast<GamepadButton>(i);
  return std::nullopt;
}

}  // namespace engine
