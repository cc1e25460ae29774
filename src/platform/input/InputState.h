#pragma once
// The per-frame state of pointer buttons, touches, keys and game controllers, and the one way into it.
//
// Writers (the SDL window driver, the headless autopilot, tests) call the event functions at any
// time; events are queued and applied, in the order they came, at the start of the next frame
// (InputSystem runs BeginFrame first thing in the frame's input phase). So an event injected before
// frame N is seen by the UI stage, the gesture recognisers and the game's polling in frame N, and the
// "down this frame" / "up this frame" flags stay true for the whole of that frame.
//
// Positions are screen pixels with the origin at the bottom left; an SDL position (origin top left)
// converts with FromTopLeft. Positions off the screen are clamped onto it; non-finite positions are
// dropped. Touch ids are the caller's: any 64-bit number, unique while the finger is down. Up to
// kMaxTouches fingers are tracked; further ones are ignored until a finger lifts. Events for ids
// that are not down (a move or end without a begin) are ignored; a begin for an id that is already
// down is a move.
//
// The first finger to touch an empty screen acts as mouse button 0 until it lifts (a second finger
// does not take over, so the pointer never jumps). The left mouse button is a touch too, so a desktop
// mouse drives the UI and the gestures like a finger; the right (1) and middle (2) buttons are only
// buttons.
//
// Game controllers ("pads") are known by the platform's id for each connected pad; their buttons and
// axes are queued like keys. Events for a pad that is not connected are ignored, and a pad that goes
// away releases what it held. Reading merges every pad: a button is held while any pad holds it, an
// axis reads the pad that pushes it furthest. Stick and trigger directions are buttons too (see
// Gamepad.h).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputTouch.h"
#include "platform/input/KeyCode.h"

namespace engine {

class InputState {
 public:
  static constexpr int kMaxTouches = 10;
  static constexpr int kMouseButtons = 3;
  // The touch id the left mouse button uses; callers' finger ids should avoid it.
  static constexpr int64_t kMouseTouchId = INT64_MIN;

  // The state the frame loop applies and the game reads.
  static InputState& Instance();

  // --- Writing: queued, applied at the start of the next frame. ---
  void TouchBegin(int64_t id, Vector2 screenPos);
  void TouchMove(int64_t id, Vector2 screenPos);
  void TouchEnd(int64_t id, Vector2 screenPos);
  // Ends the touch without a click or a gesture completing (its last position is kept).
  void TouchCancel(int64_t id);
  // Button 0 (left), 1 (right), 2 (middle); others are ignored.
  void MouseButton(int button, bool down, Vector2 screenPos);
  void MouseMove(Vector2 screenPos);
  void Key(KeyCode code, bool down);
  // Cancels every touch, releases every button and key and centres every pad's axes (focus lost:
  // their up events may never come).
  void ReleaseAll();
  // Game controllers.
  static constexpr int kMaxPads = 8;
  void PadConnected(int pad);
  void PadDisconnected(int pad);
  void PadButton(int pad, GamepadButton button, bool down);
  // Sticks -1..1 with +y up, triggers 0..1; clamped, NaN dropped.
  void PadAxis(int pad, GamepadAxis axis, float value);
  // A touch that begins in the next frame and ends in the one after, at the same point, with an id of
  // its own: a tap or a button press. Returns the id it used.
  int64_t Tap(Vector2 screenPos);
  // Key down in the next frame, up in the one after.
  void KeyPress(KeyCode code);
  // SDL and most window systems count y from the top.
  static Vector2 FromTopLeft(float x, float yFromTop, float screenHeight) {
    return {x, screenHeight - yFromTop};
  }

  // --- The frame. ---
  // The area touches are clamped to (default 540 x 960).
  void SetScreenSize(Vector2 sizePx);
  Vector2 screenSize() const { return screen_; }
  // Ends the previous frame's flags and applies the queued events. Called by the frame loop.
  void BeginFrame();
  // The pointer reports applied by the last BeginFrame, in order.
  const std::vector<PointerEvent>& frameEvents() const { return events_; }
  // Forgets touches, buttons, keys and queued events (tests, restarts).
  void Clear();

  // --- Reading (the frame applied last). ---
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // The mouse, or the finger acting as button 0.
  Vector2 pointerPosition() const { return pointer_; }
  // How far the pointer moved this frame, in pixels.
  Vector2 pointerDelta() const { return pointerDelta_; }
  // Touches down this frame, plus those that ended this frame (phase Ended or Canceled), in the order
  // they began.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // A default touch for an index out of range.
  Touch GetTouch(int index) const;
  bool GetKey(KeyCode code) const;
  bool GetKeyDown(KeyCode code) const;
  bool GetKeyUp(KeyCode code) const;
  bool anyKey() const { return keysHeld_ > 0; }
  bool anyKeyDown() const { return anyKeyDown_; }
  // Connected pads.
  int padCount() const { return static_cast<int>(pads_.size()); }
  bool GetPadButton(GamepadButton button) const;
  bool GetPadButtonDown(GamepadButton button) const;
  bool GetPadButtonUp(GamepadButton button) const;
  // How far the button is pushed, 0..1: a real button is 0 or 1; a stick or trigger direction is its
  // axis's travel that way through the dead zone.
  float GetPadButtonValue(GamepadButton button) const;
  float GetPadAxis(GamepadAxis axis) const;

 private:
  enum class Kind {
    Begin,
    Move,
    End,
    Cancel,
    Button,
    MouseMove,
    Key,
    ReleaseAll,
    PadConnect,
    PadDisconnect,
    PadButton,
    PadAxis
  };
  struct Queued {
    Kind kind;
    int64_t id = 0;
    Vector2 position;
    int code = 0;  // button or key code
    bool down = false;
  };
  struct Active {
    int64_t id = 0;
    Touch touch;
  };
  enum KeyFlag : uint8_t { kHeld = 1, kDown = 2, kUp = 4 };
  struct Pad {
    int id = 0;
    std::array<uint8_t, kGamepadButtonCount> buttons{};  // KeyFlag bits
    std::array<float, kGamepadAxisCount> axes{};
  };

  void Apply(const Queued& q);
  void ApplyBegin(int64_t id, Vector2 pos);
  void ApplyMove(int64_t id, Vector2 pos);
  void ApplyEnd(int64_t id, Vector2 pos, bool cancel);
  void ApplyButton(int button, bool down, Vector2 pos);
  void ApplyKey(int code, bool down);
  void ApplyReleaseAll();
  Pad* FindPad(int id);
  void ApplyPadButton(Pad& pad, int button, bool down);
  void ApplyPadAxis(Pad& pad, int axis, float value);
  void ReleasePad(Pad& pad);
  uint8_t PadBits(GamepadButton button) const;
  // Null for ids not down (ended touches included).
  Active* FindDown(int64_t id);
  Vector2 Clamp(Vector2 p) const;

  Vector2 screen_{540, 960};
  std::vector<Queued> queue_, nextFrame_;
  std::vector<Active> touches_;  // in the order they began
  std::vector<PointerEvent> events_;
  int primaryFinger_ = -1;  // finger acting as button 0
  std::array<bool, kMouseButtons> held_{}, down_{}, up_{};
  Vector2 pointer_, pointerDelta_;
  std::array<uint8_t, kKeyCodeLimit> keys_{};
  std::vector<Pad> pads_;
  std::vector<int> gonePads_;  // disconnected this frame, dropped at the next
  int keysHeld_ = 0;
  bool anyKeyDown_ = false;
  int64_t nextTapId_ = 0;
};

}  // namespace engine
