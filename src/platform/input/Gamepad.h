#pragma once
// The buttons and axes of a game controller in the one layout SDL's controller database maps every
// pad onto: A is the bottom face button, B the right one, Start the right one of the middle pair.
// The sticks and triggers also count as buttons once pushed past kPressThreshold (left stick to the
// left, right trigger pulled...), so a binding can name a stick direction as it names a button.
#include <optional>
#include <string_view>

namespace engine {

enum class GamepadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,  // the sticks pressed in
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  // Axes as buttons.
  LeftStickLeft,
  LeftStickRight,
  LeftStickUp,
  LeftStickDown,
  RightStickLeft,
  RightStickRight,
  RightStickUp,
  RightStickDown,
  LeftTrigger,
  RightTrigger,
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::RightTrigger) + 1;

// Sticks from -1 to 1 with +x right and +y up; triggers from 0 (released) to 1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::RightTrigger) + 1;

struct GamepadAxisButton {
  GamepadAxis axis;
  float sign;  // +1: pushed towards the axis's positive end, -1: the negative one
};
// The axis and direction behind a stick or trigger button; nothing for the real buttons.
std::optional<GamepadAxisButton> AxisOfButton(GamepadButton button);

// An axis pushed this far counts as its button going down; it comes up again below kReleaseThreshold,
// so a stick resting near the line does not flicker.
inline constexpr float kPressThreshold = 0.5f;
inline constexpr float kReleaseThreshold = 0.4f;
// Stick travel nearer the centre than this reads as 0; beyond it the value grows from 0 to 1.
inline constexpr float kStickDeadZone = 0.2f;
// |value| through the dead zone: 0 inside it, then a straight line up to 1 at full travel.
float ApplyDeadZone(float value);

// "A", "DpadLeft", "LeftStickLeft"...
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

}  // namespace engine
