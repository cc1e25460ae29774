/*
 * Maps between key codes and their names through one compile-time table sorted by code. Lookups by
 * code use a binary search of that table, lookups by name scan it from the top, and the list of
 * every key is a second array copied from it during compilation. Nothing here changes at run time,
 * so the views and spans handed out stay valid for the whole program.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace engine {
namespace {

// The name has to be a string literal: KeyCodeName returns a view straight onto it.
struct Named {
  KeyCode code;
  const char* name;
};

// Kept in enumeration order: AllKeyCodes walks it and the game calls key handlers in this order.
constexpr Named kKeys[] = {
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
};

// The codes alone, side by side, because AllKeyCodes returns a span and needs contiguous KeyCode
// values.
constexpr auto kCodes = [] {
  std::array<KeyCode, std::size(kKeys)> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = kKeys[i].code;
  return codes;
}();

// FindKey's binary search depends on this order too; an entry out of place could make it miss keys
// that are in the table.
static_assert(std::is_sorted(kCodes.begin(), kCodes.end()), "keys must stay in enumeration order");
// With the table sorted, checking its last entry (LeftAlt, 308) covers every code in it.
static_assert(static_cast<int>(KeyCode::LeftAlt) < kKeyCodeLimit);

// Finds the first entry whose code is not below the one asked for, then checks that it matches.
// For example, 100 lands on D, while 60 lands on A (97) and gives null.
const Named* FindKey(int code) {
  auto it = std::lower_bound(std::begin(kKeys), std::end(kKeys), code,
                             [](const Named& n, int c) { return static_cast<int>(n.code) < c; });
  return it != std::end(kKeys) && static_cast<int>(it->code) == code ? &*it : nullptr;
}

}  // namespace

std::span<const KeyCode> AllKeyCodes() { return kCodes; }

bool IsKnownKeyCode(int code) { return FindKey(code) != nullptr; }

std::string_view KeyCodeName(KeyCode code) {
  const Named* key = FindKey(static_cast<int>(code));
  return key ? key->name : "None";
}

// Goes through the table in turn, as it is ordered by code and not by name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (const Named& key : kKeys)
    if (name == key.name) return key.code;
  return std::nullopt;
}

}  // namespace engine
