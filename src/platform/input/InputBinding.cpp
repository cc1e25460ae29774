/*
 * Converts a control's binding to the comma-separated text kept in settings and back. Parsing cuts
 * one name at a time off the front, lets the pad prefix choose between button and key lookup, and
 * gives up at the first bad name without returning a partial binding.
 */
#include "platform/input/InputBinding.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::string_view kPadPrefix = "Pad.";

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

template <class T>
void AddOnce(std::vector<T>& list, T value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

std::string InputBinding::ToString() const {
  std::string out;
  auto add = [&out](std::string_view part, std::string_view prefix) {
    if (!out.empty()) out += ", ";
    out += prefix;
    out += part;
  };
  for (KeyCode k : keys) add(KeyCodeName(k), "");
  for (GamepadButton b : buttons) add(GamepadButtonName(b), kPadPrefix);
  return out;
}

std::optional<InputBinding> InputBinding::Parse(std::string_view text, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<InputBinding> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Measured before trimming, so blanks count towards the limit.
  if (text.size() > kMaxTextLength)
    return fail("longer than " + std::to_string(kMaxTextLength) + " characters");
  InputBinding binding;
  // Must come before the loop, which would reject the empty text as an empty name.
  if (Trim(text).empty()) return binding;
  size_t inputs = 0;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view name = Trim(text.substr(0, comma));
    if (name.empty()) return fail("an empty name between commas");
    // Repeats count here although they are stored once: "A, A" uses two of the allowed inputs and
    // yields one key.
    if (++inputs > kMaxInputs) return fail("more than " + std::to_string(kMaxInputs) + " inputs");
    if (name.starts_with(kPadPrefix)) {
      const auto button = GamepadButtonFromName(name.substr(kPadPrefix.size()));
      if (!button) return fail("no pad button \"" + std::string(name.substr(kPadPrefix.size())) + "\"");
      AddOnce(binding.buttons, *button);
    } else {
      const auto key = KeyCodeFromName(name);
      if (!key) return fail("no key \"" + std::string(name) + "\"");
      AddOnce(binding.keys, *key);
    }
    if (comma == std::string_view::npos) break;
    // A trailing comma leaves an empty rest, so "A," fails on the next pass.
    text.remove_prefix(comma + 1);
  }
  return binding;
}

}  // namespace engine
