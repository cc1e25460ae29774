#pragma once
// What one control is bound to: keys and gamepad buttons (stick and trigger directions are buttons,
// see Gamepad.h). Its text form, which settings keep: the inputs separated by commas, a key by its
// name ("LeftArrow", "A", "Return"), a pad button by "Pad." and its name ("Pad.A", "Pad.DpadLeft",
// "Pad.LeftStickLeft"). Blanks around a name are ignored, a name given twice counts once, and an
// empty text binds nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"

namespace engine {

struct InputBinding {
  static constexpr size_t kMaxInputs = 8;
  static constexpr size_t kMaxTextLength = 256;

  std::vector<KeyCode> keys;
  std::vector<GamepadButton> buttons;

  bool empty() const { return keys.empty() && buttons.empty(); }
  bool operator==(const InputBinding&) const = default;

  // Keys first, then pad buttons, each in the order given.
  std::string ToString() const;
  // Nothing for a text that is not a binding: a name that is neither a key nor a pad button, more
  // than kMaxInputs inputs, or more than kMaxTextLength characters. `error` then says which.
  static std::optional<InputBinding> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
