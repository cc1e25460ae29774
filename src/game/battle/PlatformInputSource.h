#pragma once
// The input manager's view of the platform's input state: the frame's buttons, pointer, touches and
// keys as engine::InputState applied them at the start of the frame.
#include "game/battle/InputTypes.h"
#include "platform/input/InputState.h"

namespace game {

class PlatformInputSource : public InputSource {
 public:
  explicit PlatformInputSource(const engine::InputState& state) : state_(state) {}
  // Over engine::InputState::Instance(); what InputManager::Init installs when no source was set.
  static PlatformInputSource& Shared();

  bool GetMouseButton(int button) const override { return state_.GetMouseButton(button); }
  bool GetMouseButtonDown(int button) const override { return state_.GetMouseButtonDown(button); }
  bool GetMouseButtonUp(int button) const override { return state_.GetMouseButtonUp(button); }
  engine::Vector3 MousePosition() const override;
  float MouseAxisX() const override { return state_.pointerDelta().x; }
  float MouseAxisY() const override { return state_.pointerDelta().y; }
  int TouchCount() const override { return state_.touchCount(); }
  TouchState GetTouch(int index) const override;
  std::vector<int> KeyCodes() const override;
  bool AnyKeyDown() const override { return state_.anyKeyDown(); }
  bool AnyKey() const override { return state_.anyKey(); }
  bool GetKeyDown(int keyCode) const override;
  bool GetKey(int keyCode) const override;
  bool GetPadButton(int button) const override {
    return state_.GetPadButton(static_cast<engine::GamepadButton>(button));
  }
  bool GetPadButtonDown(int button) const override {
    return state_.GetPadButtonDown(static_cast<engine::GamepadButton>(button));
  }
  float GetPadButtonValue(int button) const override {
    return state_.GetPadButtonValue(static_cast<engine::GamepadButton>(button));
  }

 private:
  const engine::InputState& state_;
};

}  // namespace game
