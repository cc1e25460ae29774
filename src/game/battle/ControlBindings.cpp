/*
 * Keeps the binding of each control in memory and stores changes in the save. The table kControls
 * drives it all: names, save keys, defaults and array slots come from it. Load starts each control
 * from its default and lets a usable saved text replace it. Set is the path that writes to the
 * save, and the two resets to default go through it, while Reset touches memory only.
 */
#include "game/battle/ControlBindings.h"

#include "game/archive/Archive.h"
#include "platform/core/Log.h"

namespace game {
namespace {

// Rows must stand in the order of ControlAction, because Name and Default index the table by the
// enum's value. The names are part of the save keys, so renaming one loses the binding a player
// has stored.
constexpr ControlBindings::Control kControls[] = {
    {ControlAction::SteerLeft, "steer_left", "LeftArrow, A, Pad.DpadLeft, Pad.LeftStickLeft"},
    {ControlAction::SteerRight, "steer_right", "RightArrow, D, Pad.DpadRight, Pad.LeftStickRight"},
    {ControlAction::Confirm, "confirm", "Return, Space, Pad.A"},
    {ControlAction::Back, "back", "Escape, Pad.B"},
    {ControlAction::Pause, "pause", "P, Pad.Start"},
    {ControlAction::Fullscreen, "fullscreen", "F11"},
    {ControlAction::FrameOverlay, "frame_overlay", "F3"},
};
// Catches a missing or extra row, but not two rows swapped.
static_assert(std::size(kControls) == kControlActionCount);

size_t Index(ControlAction action) { return static_cast<size_t>(action); }

}  // namespace

std::span<const ControlBindings::Control> ControlBindings::Controls() { return kControls; }

std::string_view ControlBindings::Name(ControlAction action) { return kControls[Index(action)].name; }

std::optional<ControlAction> ControlBindings::FromName(std::string_view name) {
  for (const Control& c : kControls)
    if (c.name == name) return c.action;
  return std::nullopt;
}

std::string ControlBindings::SaveKey(ControlAction action) { return "Binding_" + std::string(Name(action)); }

engine::InputBinding ControlBindings::Default(ControlAction action) {
  return engine::InputBinding::Parse(kControls[Index(action)].defaults).value_or(engine::InputBinding{});
}

void ControlBindings::Reset() {
  for (const Control& c : kControls) bindings_[Index(c.action)] = Default(c.action);
}

void ControlBindings::Load() {
  for (const Control& c : kControls) {
    const std::string saved = Archive::Get<std::string>(SaveKey(c.action), "");
    engine::InputBinding& binding = bindings_[Index(c.action)];
    // The default goes in first, so an empty or unusable text needs no further handling and a
    // second Load drops what was in memory.
    binding = Default(c.action);
    if (saved.empty()) continue;
    std::string error;
    const auto parsed = engine::InputBinding::Parse(saved, &error);
    // A text can parse and still bind nothing; that is refused too, and logged as "no input".
    if (parsed && !parsed->empty()) {
      binding = *parsed;
    } else {
      engine::Log::Errorf("setting {} = \"{}\" is not a binding ({}); using the default \"{}\"",
                          SaveKey(c.action), saved, parsed ? "no input" : error, c.defaults);
    }
  }
}

const engine::InputBinding& ControlBindings::Get(ControlAction action) const {
  return bindings_[Index(action)];
}

bool ControlBindings::Set(ControlAction action, std::string_view text, std::string* error) {
  const auto parsed = engine::InputBinding::Parse(text, error);
  return parsed && Set(action, *parsed, error);
}

bool ControlBindings::Set(ControlAction action, const engine::InputBinding& binding, std::string* error) {
  if (binding.empty()) {
    if (error) *error = "a control needs at least one input";
    return false;
  }
  bindings_[Index(action)] = binding;
  Archive::Set(SaveKey(action), binding.ToString());
  return true;
}

// This stores the default's text, so a later change to the table does not reach a player who has
// reset the control.
void ControlBindings::ResetToDefault(ControlAction action) { Set(action, Default(action)); }

void ControlBindings::ResetAllToDefaults() {
  for (const Control& c : kControls) ResetToDefault(c.action);
}

}  // namespace game
