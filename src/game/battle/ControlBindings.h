#pragma once
// The game's controls for keyboard and gamepad, and what each is bound to. Every binding is a setting
// in the save: the key "Binding_<name>" holds the text form of engine::InputBinding; without one
// (or with an empty text) the control has its default. A saved text that is not a binding is logged
// and the default is used; the saved text itself is left alone.
//
//   control        name            default
//   SteerLeft      steer_left      LeftArrow, A, Pad.DpadLeft, Pad.LeftStickLeft
//   SteerRight     steer_right     RightArrow, D, Pad.DpadRight, Pad.LeftStickRight
//   Confirm        confirm         Return, Space, Pad.A       (the top window's primary button)
//   Back           back            Escape, Pad.B              (the top window's back; the Android
//                                                             back key arrives as Escape)
//   Pause          pause           P, Pad.Start
//   Fullscreen     fullscreen      F11
//   FrameOverlay   frame_overlay   F3
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/core/SingletonBase.h"
#include "platform/input/InputBinding.h"

namespace game {

enum class ControlAction { SteerLeft, SteerRight, Confirm, Back, Pause, Fullscreen, FrameOverlay };
inline constexpr int kControlActionCount = static_cast<int>(ControlAction::FrameOverlay) + 1;

class ControlBindings : public SingletonBase<ControlBindings> {
 public:
  struct Control {
    ControlAction action;
    std::string_view name;
    std::string_view defaults;
  };
  // Every control, in the order of ControlAction.
  static std::span<const Control> Controls();
  static std::string_view Name(ControlAction action);
  static std::optional<ControlAction> FromName(std::string_view name);
  static std::string SaveKey(ControlAction action);
  static engine::InputBinding Default(ControlAction action);

  // Reads every binding from the save (the input manager's Init does).
  void Load();
  const engine::InputBinding& Get(ControlAction action) const;
  std::string Text(ControlAction action) const { return Get(action).ToString(); }
  // Binds `text` to the control and stores it. False, with nothing changed and the reason in `error`,
  // when the text is not a binding or binds nothing (every control keeps at least one input).
  bool Set(ControlAction action, std::string_view text, std::string* error = nullptr);
  bool Set(ControlAction action, const engine::InputBinding& binding, std::string* error = nullptr);
  // Back to the default, stored as such.
  void ResetToDefault(ControlAction action);
  void ResetAllToDefaults();
  // The defaults in memory, the save untouched (tests, a fresh session).
  void Reset();

 private:
  friend class SingletonBase<ControlBindings>;
  ControlBindings() { Reset(); }

  std::array<engine::InputBinding, kControlActionCount> bindings_;
};

}  // namespace game
