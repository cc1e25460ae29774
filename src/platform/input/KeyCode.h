#pragma once
// Keys the game can read. The numbers follow ASCII for printable keys and the control keys that have
// an ASCII code (Escape is 27), so a key code logged or stored anywhere reads the same everywhere.
// The Android back key arrives as Escape.
#include <optional>
#include <span>
#include <string_view>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightShift = 303,
  LeftShift,
  RightControl,
  LeftControl,
  RightAlt,
  LeftAlt,
};

// Every key above except None, in enumeration order.
std::span<const KeyCode> AllKeyCodes();
// Codes are below this; anything else is not a key.
inline constexpr int kKeyCodeLimit = 512;
bool IsKnownKeyCode(int code);
// "Escape", "A", "F5"...; "None" for codes that are not keys.
std::string_view KeyCodeName(KeyCode code);
// The key of a name KeyCodeName gives (exact case); nothing for any other text, "None" included.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
