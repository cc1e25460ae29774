/*
 * Turns platform input calls into a picture of touches, mouse, keys and pads that stays fixed for
 * one frame. The reporting calls only append to a queue; BeginFrame wipes the previous frame's
 * edges and then applies the queued entries in arrival order, so getters show nothing new until it
 * has run. Touches and the left mouse button share one path, in which a single primary finger also
 * drives the pointer and button 0. Alongside the polled state, pointer changes are recorded as an
 * ordered event list.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {
namespace {

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// Allocated once and never deleted, so it stays usable while other static objects are being
// destroyed. The reset listener looks the instance up when it runs.
InputState& InputState::Instance() {
  static InputState* state = [] {
    auto* s = new InputState();
    // A reset session must not inherit a finger that is still down.
    Engine::AddResetListener([] { Instance().Clear(); });
    return s;
  }();
  return *state;
}

// No checks happen at this stage; bad positions, unknown ids and repeated states are dealt with
// when the entry is applied. The entry's fields are shared between kinds: the id also carries a
// pad number, and the code a mouse button, key, pad button or axis.
void InputState::TouchBegin(int64_t id, Vector2 p) { queue_.push_back({Kind::Begin, id, p, 0, false}); }
void InputState::TouchMove(int64_t id, Vector2 p) { queue_.push_back({Kind::Move, id, p, 0, false}); }
void InputState::TouchEnd(int64_t id, Vector2 p) { queue_.push_back({Kind::End, id, p, 0, false}); }
void InputState::TouchCancel(int64_t id) { queue_.push_back({Kind::Cancel, id, {}, 0, false}); }
void InputState::MouseButton(int button, bool down, Vector2 p) {
  queue_.push_back({Kind::Button, 0, p, button, down});
}
void InputState::MouseMove(Vector2 p) { queue_.push_back({Kind::MouseMove, 0, p, 0, false}); }
void InputState::Key(KeyCode code, bool down) {
  queue_.push_back({Kind::Key, 0, {}, static_cast<int>(code), down});
}
void InputState::ReleaseAll() { queue_.push_back({Kind::ReleaseAll, 0, {}, 0, false}); }
void InputState::PadConnected(int pad) { queue_.push_back({Kind::PadConnect, pad, {}, 0, false}); }
void InputState::PadDisconnected(int pad) { queue_.push_back({Kind::PadDisconnect, pad, {}, 0, false}); }
void InputState::PadButton(int pad, GamepadButton button, bool down) {
  queue_.push_back({Kind::PadButton, pad, {}, static_cast<int>(button), down});
}
void InputState::PadAxis(int pad, GamepadAxis axis, float value) {
  // The axis value travels in the x of the position.
  queue_.push_back({Kind::PadAxis, pad, {value, 0.0f}, static_cast<int>(axis), false});
}

int64_t InputState::Tap(Vector2 p) {
  // Tap ids count up from just above the mouse's id, far from any id a platform hands out.
  const int64_t id = kMouseTouchId + 1 + (nextTapId_++ % (int64_t{1} << 40));
  queue_.push_back({Kind::Begin, id, p, 0, false});
  // The end goes in one frame after the begin, so code that polls the held state sees the tap for
  // a whole frame.
  nextFrame_.push_back({Kind::End, id, p, 0, false});
  return id;
}

void InputState::KeyPress(KeyCode code) {
  queue_.push_back({Kind::Key, 0, {}, static_cast<int>(code), true});
  nextFrame_.push_back({Kind::Key, 0, {}, static_cast<int>(code), false});
}

void InputState::SetScreenSize(Vector2 size) {
  if (!Finite(size)) return;
  // At least one pixel each way keeps the clamp range valid. Touches already listed are not
  // clamped again.
  screen_ = {std::max(1.0f, size.x), std::max(1.0f, size.y)};
}

// NaN would pass through std::clamp unchanged, so callers check that the position is finite first.
// Both edges are included: x may equal the screen width.
Vector2 InputState::Clamp(Vector2 p) const {
  return {std::clamp(p.x, 0.0f, screen_.x), std::clamp(p.y, 0.0f, screen_.y)};
}

// Old edges must be cleared before the batch is applied, or this frame's presses and releases
// would be wiped along with them.
void InputState::BeginFrame() {
  // What ended last frame is gone; what stayed down is stationary until it moves.
  std::erase_if(touches_, [](const Active& a) {
    return a.touch.phase == TouchPhase::Ended || a.touch.phase == TouchPhase::Canceled;
  });
  for (Active& a : touches_) {
    a.touch.phase = TouchPhase::Stationary;
    a.touch.deltaPosition = {};
  }
  down_ = {};
  up_ = {};
  // Keeps the held bit and drops the down and up edges.
  for (uint8_t& k : keys_) k &= kHeld;
  // Pads unplugged during the previous batch are removed only now, which left their release edges
  // readable for one frame.
  std::erase_if(pads_, [this](const Pad& pad) {
    return std::find(gonePads_.begin(), gonePads_.end(), pad.id) != gonePads_.end();
  });
  gonePads_.clear();
  for (Pad& pad : pads_)
    for (uint8_t& b : pad.buttons) b &= kHeld;
  anyKeyDown_ = false;
  pointerDelta_ = {};
  events_.clear();

  // Events queued by the handlers below wait for the next frame like any other late event.
  std::vector<Queued> batch;
  batch.swap(queue_);
  // The queue is empty after the first swap, so this moves the delayed releases into it for the
  // following frame and leaves the delayed list empty.
  queue_.swap(nextFrame_);
  for (const Queued& q : batch) Apply(q);
}

// Everything is dropped silently: no end or cancel event and no up edge. A finger still on the
// glass is then unknown, so its moves and its end are ignored until it goes down again. The screen
// size and the tap counter are kept.
void InputState::Clear() {
  queue_.clear();
  nextFrame_.clear();
  touches_.clear();
  events_.clear();
  primaryFinger_ = -1;
  held_ = down_ = up_ = {};
  pointer_ = pointerDelta_ = {};
  keys_ = {};
  keysHeld_ = 0;
  anyKeyDown_ = false;
  pads_.clear();
  gonePads_.clear();
}

void InputState::Apply(const Queued& q) {
  switch (q.kind) {
    case Kind::Begin:
      ApplyBegin(q.id, q.position);
      break;
    case Kind::Move:
      ApplyMove(q.id, q.position);
      break;
    case Kind::End:
      ApplyEnd(q.id, q.position, false);
      break;
    case Kind::Cancel:
      ApplyEnd(q.id, {}, true);
      break;
    case Kind::Button:
      ApplyButton(q.code, q.down, q.position);
      break;
    case Kind::MouseMove:
      if (!Finite(q.position)) break;
      // With the left button down, the mouse is a touch and its motion is a drag; otherwise it
      // hovers, with -1 as the finger.
      if (FindDown(kMouseTouchId)) {
        ApplyMove(kMouseTouchId, q.position);
      } else {
        const Vector2 p = Clamp(q.position);
        pointerDelta_ += p - pointer_;
        pointer_ = p;
        events_.push_back({PointerEventType::Hover, -1, p});
      }
      break;
    case Kind::Key:
      ApplyKey(q.code, q.down);
      break;
    case Kind::ReleaseAll:
      ApplyReleaseAll();
      break;
    case Kind::PadConnect:
      // A pad beyond kMaxPads is not added, and its later reports find no pad and do nothing.
      if (FindPad(static_cast<int>(q.id)))
        std::erase(gonePads_, static_cast<int>(q.id));  // back before its removal took effect
      else if (static_cast<int>(pads_.size()) < kMaxPads)
        pads_.push_back({static_cast<int>(q.id)});
      break;
    case Kind::PadDisconnect:
      if (Pad* pad = FindPad(static_cast<int>(q.id))) {
        // What it held comes up in this frame; the pad is gone from the next.
        ReleasePad(*pad);
        gonePads_.push_back(pad->id);
      }
      break;
    case Kind::PadButton:
      if (Pad* pad = FindPad(static_cast<int>(q.id))) ApplyPadButton(*pad, q.code, q.down);
      break;
    case Kind::PadAxis:
      if (Pad* pad = FindPad(static_cast<int>(q.id))) ApplyPadAxis(*pad, q.code, q.position.x);
      break;
  }
}

// The pointer refers into the pad vector, so it must not be kept across adding or removing a pad.
InputState::Pad* InputState::FindPad(int id) {
  for (Pad& pad : pads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

void InputState::ApplyPadButton(Pad& pad, int button, bool down) {
  if (button < 0 || button >= kGamepadButtonCount) return;
  uint8_t& b = pad.buttons[static_cast<size_t>(button)];
  const bool held = (b & kHeld) != 0;
  // A repeated state makes no new edge. A press and release in one batch leaves both the down and
  // up bits set with held clear, so a quick press is still noticed.
  if (down == held) return;
  b = down ? static_cast<uint8_t>(b | kHeld | kDown) : static_cast<uint8_t>((b & ~kHeld) | kUp);
}

void InputState::ApplyPadAxis(Pad& pad, int axis, float value) {
  // NaN has to be rejected here because clamping would let it through into the stored axis.
  if (axis < 0 || axis >= kGamepadAxisCount || std::isnan(value)) return;
  const auto a = static_cast<GamepadAxis>(axis);
  const bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
  value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
  pad.axes[static_cast<size_t>(axis)] = value;
  // The directions of this axis press and release like buttons, with some slack between the two.
  for (int button = 0; button < kGamepadButtonCount; ++button) {
    const auto along = AxisOfButton(static_cast<GamepadButton>(button));
    if (!along || along->axis != a) continue;
    // Flipping by the sign makes one comparison serve both directions: -0.6 on LeftX is 0.6
    // towards LeftStickLeft and -0.6 towards LeftStickRight. With thresholds of 0.5 and 0.4, a
    // push to 0.45 does not press, but a button already held stays down at 0.45 and releases at
    // 0.39.
    const float pushed = value * along->sign;
    const bool held = (pad.buttons[static_cast<size_t>(button)] & kHeld) != 0;
    if (!held && pushed >= kPressThreshold) ApplyPadButton(pad, button, true);
    if (held && pushed < kReleaseThreshold) ApplyPadButton(pad, button, false);
  }
}

// Centring the axes first zeroes their stored values and releases the direction buttons through
// the threshold. The second loop lifts whatever is still held and does nothing for the rest.
void InputState::ReleasePad(Pad& pad) {
  for (int axis = 0; axis < kGamepadAxisCount; ++axis) ApplyPadAxis(pad, axis, 0.0f);
  for (int button = 0; button < kGamepadButtonCount; ++button) ApplyPadButton(pad, button, false);
}

// Finished touches stay listed until the next frame, so one id can appear twice when a finger
// lifts and lands again in a single batch; only the entry still down matches. Adding a touch can
// invalidate the returned pointer.
InputState::Active* InputState::FindDown(int64_t id) {
  for (Active& a : touches_) {
    if (a.id == id && a.touch.phase != TouchPhase::Ended && a.touch.phase != TouchPhase::Canceled) return &a;
  }
  return nullptr;
}

void InputState::ApplyBegin(int64_t id, Vector2 pos) {
  if (!Finite(pos)) return;
  if (FindDown(id)) {
    // The platform lost the end of an earlier touch with this id; carry on with the same finger.
    ApplyMove(id, pos);
    return;
  }
  // Ended touches still listed this frame keep their finger number until the next frame.
  std::array<bool, kMaxTouches> used{};
  int down = 0;
  for (const Active& a : touches_) {
    used[static_cast<size_t>(a.touch.fingerId)] = true;
    if (a.touch.phase != TouchPhase::Ended && a.touch.phase != TouchPhase::Canceled) ++down;
  }
  // Takes the lowest free number: with 0 and 2 listed, the new finger becomes 1. If none is free
  // the touch is dropped, and its later moves and end find nothing.
  auto freeSlot = std::find(used.begin(), used.end(), false);
  if (freeSlot == used.end()) return;
  const Vector2 p = Clamp(pos);
  Active a;
  a.id = id;
  a.touch.fingerId = static_cast<int>(freeSlot - used.begin());
  a.touch.position = p;
  a.touch.phase = TouchPhase::Began;
  touches_.push_back(a);
  // Only a finger landing while no other is down becomes primary. If the primary lifts while a
  // second finger stays, that second one does not take over, nor does a third landing beside it.
  if (down == 0 && !held_[0]) {
    primaryFinger_ = a.touch.fingerId;
    held_[0] = true;
    down_[0] = true;
    // The jump from the pointer's last place to the new finger counts as pointer movement.
    pointerDelta_ += p - pointer_;
    pointer_ = p;
  }
  events_.push_back({PointerEventType::Begin, a.touch.fingerId, p});
}

void InputState::ApplyMove(int64_t id, Vector2 pos) {
  Active* a = FindDown(id);
  if (!a || !Finite(pos)) return;
  const Vector2 p = Clamp(pos);
  const Vector2 moved = p - a->touch.position;
  // Compared after clamping, so sliding further beyond a screen edge reports nothing.
  if (moved.x == 0.0f && moved.y == 0.0f) return;
  a->touch.position = p;
  // Adds up over the batch: moves from x 100 to 104 and then 110 give a delta of 10, while each
  // still gets its own event.
  a->touch.deltaPosition += moved;
  // A touch that began this frame keeps that phase even if it also moved, so polling code does not
  // miss the beginning.
  if (a->touch.phase != TouchPhase::Began) a->touch.phase = TouchPhase::Moved;
  if (a->touch.fingerId == primaryFinger_) {
    pointerDelta_ += moved;
    pointer_ = p;
  }
  events_.push_back({PointerEventType::Move, a->touch.fingerId, p});
}

void InputState::ApplyEnd(int64_t id, Vector2 pos, bool cancel) {
  Active* a = FindDown(id);
  if (!a) return;
  // A cancel carries no usable position, so the touch stays where it last was. For a normal end
  // the last step is included in the delta, but no separate move event is recorded.
  if (!cancel && Finite(pos)) {
    const Vector2 p = Clamp(pos);
    a->touch.deltaPosition += p - a->touch.position;
    a->touch.position = p;
  }
  // The entry is only marked here and stays readable until the next BeginFrame removes it. For a
  // touch that also began in this batch, Began is overwritten, though the event list holds both.
  a->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  if (a->touch.fingerId == primaryFinger_) {
    primaryFinger_ = -1;
    held_[0] = false;
    up_[0] = true;
    pointerDelta_ += a->touch.position - pointer_;
    pointer_ = a->touch.position;
  }
  events_.push_back(
      {cancel ? PointerEventType::Cancel : PointerEventType::End, a->touch.fingerId, a->touch.position});
}

void InputState::ApplyButton(int button, bool down, Vector2 pos) {
  // The left button goes through the touch path, so if a finger is already down it becomes an
  // additional touch and leaves the pointer alone.
  if (button == 0) {
    if (down)
      ApplyBegin(kMouseTouchId, pos);
    else
      ApplyEnd(kMouseTouchId, pos, false);
    return;
  }
  if (button < 1 || button >= kMouseButtons) return;
  const auto b = static_cast<size_t>(button);
  // While a primary finger is down the pointer belongs to it, so other buttons do not move it.
  // This comes before the repeat check, so a repeated report can still update the position.
  if (Finite(pos) && primaryFinger_ < 0) {
    const Vector2 p = Clamp(pos);
    pointerDelta_ += p - pointer_;
    pointer_ = p;
  }
  if (down == held_[b]) return;
  held_[b] = down;
  (down ? down_ : up_)[b] = true;
}

void InputState::ApplyKey(int code, bool down) {
  if (!IsKnownKeyCode(code)) return;
  uint8_t& k = keys_[static_cast<size_t>(code)];
  const bool held = (k & kHeld) != 0;
  if (down == held) return;  // auto-repeat, or an up for a key we never saw go down
  if (down) {
    k |= kHeld | kDown;
    // The counter tracks how many keys have the held bit; it stays right because repeated states
    // have already returned.
    ++keysHeld_;
    anyKeyDown_ = true;
  } else {
    k = static_cast<uint8_t>((k & ~kHeld) | kUp);
    --keysHeld_;
  }
}

void InputState::ApplyReleaseAll() {
  std::vector<int64_t> ids;
  for (const Active& a : touches_) {
    if (a.touch.phase != TouchPhase::Ended && a.touch.phase != TouchPhase::Canceled) ids.push_back(a.id);
  }
  // Touches end as canceled, not ended, so listeners can tell this from a real lift. A held left
  // mouse button is among them, which is why the next loop starts at 1.
  for (int64_t id : ids) ApplyEnd(id, {}, true);
  // The NaN position fails the finite check, so the buttons come up without moving the pointer.
  for (int b = 1; b < kMouseButtons; ++b) ApplyButton(b, false, {NAN, NAN});
  for (int code = 0; code < kKeyCodeLimit; ++code) {
    if (keys_[static_cast<size_t>(code)] & kHeld) ApplyKey(code, false);
  }
  for (Pad& pad : pads_) ReleasePad(pad);
}

bool InputState::GetMouseButton(int b) const {
  return b >= 0 && b < kMouseButtons && held_[static_cast<size_t>(b)];
}
bool InputState::GetMouseButtonDown(int b) const {
  return b >= 0 && b < kMouseButtons && down_[static_cast<size_t>(b)];
}
bool InputState::GetMouseButtonUp(int b) const {
  return b >= 0 && b < kMouseButtons && up_[static_cast<size_t>(b)];
}

// The index is a place in the list, not a finger number, and can land on a touch that ended this
// frame. Out of range gives a default Touch.
Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)].touch;
}

namespace {
uint8_t KeyBits(const std::array<uint8_t, kKeyCodeLimit>& keys, KeyCode code) {
  const int c = static_cast<int>(code);
  return c >= 0 && c < kKeyCodeLimit ? keys[static_cast<size_t>(c)] : 0;
}
}  // namespace

// Merges all pads bit by bit, so a button held on one pad and released on another reads as held
// and up in the same frame.
uint8_t InputState::PadBits(GamepadButton button) const {
  const int b = static_cast<int>(button);
  if (b < 0 || b >= kGamepadButtonCount) return 0;
  uint8_t bits = 0;
  for (const Pad& pad : pads_) bits |= pad.buttons[static_cast<size_t>(b)];
  return bits;
}

bool InputState::GetPadButton(GamepadButton button) const { return PadBits(button) & kHeld; }
bool InputState::GetPadButtonDown(GamepadButton button) const { return PadBits(button) & kDown; }
bool InputState::GetPadButtonUp(GamepadButton button) const { return PadBits(button) & kUp; }

float InputState::GetPadButtonValue(GamepadButton button) const {
  if (const auto along = AxisOfButton(button)) {
    const float pushed = GetPadAxis(along->axis) * along->sign;
    // Pushing the opposite way must read 0, since the dead zone works on the absolute value. LeftX
    // at -0.6 gives 0.5 for LeftStickLeft and 0 for LeftStickRight.
    return pushed > 0.0f ? ApplyDeadZone(pushed) : 0.0f;
  }
  return GetPadButton(button) ? 1.0f : 0.0f;
}

float InputState::GetPadAxis(GamepadAxis axis) const {
  const int a = static_cast<int>(axis);
  if (a < 0 || a >= kGamepadAxisCount) return 0.0f;
  float best = 0.0f;
  for (const Pad& pad : pads_) {
    const float v = pad.axes[static_cast<size_t>(a)];
    // The pad pushed furthest from the centre wins, sign included: 0.3 and -0.7 give -0.7. No dead
    // zone is applied to the result.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

bool InputState::GetKey(KeyCode code) const { return KeyBits(keys_, code) & kHeld; }
// Down and up can both be true in a frame where held is false, when the key was pressed and
// released in the same batch.
bool InputState::GetKeyDown(KeyCode code) const { return KeyBits(keys_, code) & kDown; }
bool InputState::GetKeyUp(KeyCode code) const { return KeyBits(keys_, code) & kUp; }

}  // namespace engine
