#pragma once
// What the input manager reads and receives: the per-frame state of pointer, touches and keys (an
// InputSource the platform's input layer implements) and the gesture reports of the recogniser.
// Positions are screen pixels with the origin bottom left.
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace game {

enum class GesturePhase { Started, Updated, Ended };

struct DragGesture {
  GesturePhase phase = GesturePhase::Started;
  engine::Vector2 position;   // where the finger is now
  engine::Vector2 deltaMove;  // since the last report
};

struct PinchGesture {
  GesturePhase phase = GesturePhase::Started;
  float gap = 0.0f;    // pixels between the two fingers
  float delta = 0.0f;  // change of the gap since the last report
};

struct TapGesture {
  engine::Vector2 position;
};

struct LongPressGesture {
  GesturePhase phase = GesturePhase::Started;
  engine::Vector2 position;
};

struct SwipeGesture {
  engine::Vector2 position;
  engine::Vector2 move;  // from the start of the swipe
  float velocity = 0.0f;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct TouchState {
  engine::Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

class InputSource {
 public:
  virtual ~InputSource() = default;

  // Button 0 is the left button, or the first finger on a touch screen.
  virtual bool GetMouseButton(int button) const = 0;
  virtual bool GetMouseButtonDown(int button) const = 0;
  virtual bool GetMouseButtonUp(int button) const = 0;
  virtual engine::Vector3 MousePosition() const = 0;
  // Pointer movement of this frame ("Mouse X", "Mouse Y").
  virtual float MouseAxisX() const = 0;
  virtual float MouseAxisY() const = 0;

  virtual int TouchCount() const = 0;
  virtual TouchState GetTouch(int index) const = 0;

  // Every key code the platform knows, in its enumeration order.
  virtual std::vector<int> KeyCodes() const = 0;
  virtual bool AnyKeyDown() const = 0;
  virtual bool AnyKey() const = 0;
  virtual bool GetKeyDown(int keyCode) const = 0;
  virtual bool GetKey(int keyCode) const = 0;

  // Game controllers, merged over every connected pad; buttons by engine::GamepadButton number (stick
  // and trigger directions included). A source without pads reads none.
  virtual bool GetPadButton(int /*button*/) const { return false; }
  virtual bool GetPadButtonDown(int /*button*/) const { return false; }
  // How far the button is pushed, 0..1 (a stick direction's travel past the dead zone).
  virtual float GetPadButtonValue(int /*button*/) const { return 0.0f; }
};

}  // namespace game
