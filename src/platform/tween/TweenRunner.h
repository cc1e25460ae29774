#pragma once
// The pool and clock of tweens. Tweens (the static facade) drives one runner from the frame loop;
// tests drive their own with Advance. Slots are pooled and reused; callbacks live in the slots
// (InplaceFunction), so stepping running tweens allocates nothing. Tweens created during a step
// first run on the next Advance; killed slots are recycled only after the step, so a callback can
// safely kill its own tween or start new ones.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Tween.h"

namespace engine {

using FloatSetter = InplaceFunction<void(float)>;
using Vector3Setter = InplaceFunction<void(const Vector3&)>;
using QuaternionSetter = InplaceFunction<void(const Quaternion&)>;
// Return false to stop a repeating call.
using RepeatPredicate = InplaceFunction<bool()>;

struct PathOptions {
  // Move at constant speed by arc length; false spreads the time evenly over the segments.
  bool constantSpeed = true;
  // > 0: turn the node every step towards the point this fraction of the path ahead (0.01 is a
  // hundredth of the path), with `up` as the up direction; 0 leaves the rotation alone.
  float lookAhead = 0.0f;
  Vector3 up = Vector3::up;
};

class TweenRunner {
 public:
  explicit TweenRunner(int capacity = 256);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Pre-allocates room for `capacity` simultaneous tweens; the pool grows past it (logged) if a
  // game ever needs more. Never shrinks.
  void Reserve(int capacity);
  int capacity() const { return capacity_; }
  // Tweens still running (paused ones included).
  int activeCount() const { return activeCount_; }

  // Scaled seconds for normal tweens, unscaled seconds for SetUnscaled ones. Negative reads as 0.
  void Advance(float scaledDeltaTime, float unscaledDeltaTime);

  // --- timers ---
  // Calls `action` once, `seconds` later (0: on the next Advance).
  Tween DelayedCall(TweenOwner owner, float seconds, TweenCallback action);
  // Calls `action` every `interval` seconds, `count` times (-1: until killed); interval <= 0 calls it
  // once per Advance. callNow also calls it at once, counting as the first call. A frame longer than
  // the interval makes up the missed calls, so timers do not depend on the frame rate.
  Tween Repeat(TweenOwner owner, float interval, int count, TweenCallback action, bool callNow = false);
  // Like Repeat, until `predicate` returns false. callNow: a false answer at once starts nothing
  // (returns an inactive handle).
  Tween RepeatWhile(TweenOwner owner, float interval, RepeatPredicate predicate, bool callNow = false);

  // --- values ---
  Tween Value(TweenOwner owner, float from, float to, float duration, FloatSetter setter);
  Tween Value(TweenOwner owner, const Vector3& from, const Vector3& to, float duration, Vector3Setter setter);
  // The shorter way round (spherical interpolation).
  Tween Value(TweenOwner owner, const Quaternion& from, const Quaternion& to, float duration,
              QuaternionSetter setter);

  // --- nodes --- Owned by the node's game object; the start value is read when the tween starts
  // (after its delay). Per-axis variants write only their axis.
  Tween MoveTo(Transform* node, const Vector3& to, float duration);
  Tween MoveX(Transform* node, float to, float duration) { return MoveAxis(node, 0, to, duration, false); }
  Tween MoveY(Transform* node, float to, float duration) { return MoveAxis(node, 1, to, duration, false); }
  Tween MoveZ(Transform* node, float to, float duration) { return MoveAxis(node, 2, to, duration, false); }
  Tween LocalMoveTo(Transform* node, const Vector3& to, float duration);
  Tween LocalMoveX(Transform* node, float to, float duration) {
    return MoveAxis(node, 0, to, duration, true);
  }
  Tween LocalMoveY(Transform* node, float to, float duration) {
    return MoveAxis(node, 1, to, duration, true);
  }
  Tween LocalMoveZ(Transform* node, float to, float duration) {
    return MoveAxis(node, 2, to, duration, true);
  }
  // By an offset from wherever the node is when the tween starts.
  Tween MoveBy(Transform* node, const Vector3& offset, float duration);
  Tween LocalMoveBy(Transform* node, const Vector3& offset, float duration);
  // Euler angles in degrees; the rotation takes the shorter way to the target.
  Tween RotateTo(Transform* node, const Vector3& euler, float duration);
  Tween RotateTo(Transform* node, const Quaternion& to, float duration);
  Tween LocalRotateTo(Transform* node, const Vector3& euler, float duration);
  Tween LocalRotateTo(Transform* node, const Quaternion& to, float duration);
  // Turns by `euler` degrees (any size, e.g. 360) about the world axes / the node's own axes.
  Tween RotateBy(Transform* node, const Vector3& euler, float duration);
  Tween LocalRotateBy(Transform* node, const Vector3& euler, float duration);
  // Local scale.
  Tween ScaleTo(Transform* node, const Vector3& to, float duration);
  Tween ScaleTo(Transform* node, float uniform, float duration) {
    return ScaleTo(node, Vector3(uniform, uniform, uniform), duration);
  }
  Tween ScaleX(Transform* node, float to, float duration) { return ScaleAxis(node, 0, to, duration); }
  Tween ScaleY(Transform* node, float to, float duration) { return ScaleAxis(node, 1, to, duration); }
  Tween ScaleZ(Transform* node, float to, float duration) { return ScaleAxis(node, 2, to, duration); }
  // Along a Catmull-Rom spline through `points` (world positions / positions in the parent's space).
  // The first point is where the path begins: pass the node's position to start from where it is.
  Tween Path(Transform* node, std::span<const Vector3> points, float duration,
             const PathOptions& options = {});
  Tween LocalPath(Transform* node, std::span<const Vector3> points, float duration,
                  const PathOptions& options = {});

  // --- groups --- Each returns how many tweens it touched. An empty owner names no group (so a
  // null object never kills every owner-less tween); those are reached by handle or KillAll.
  int Kill(const TweenOwner& owner, bool complete = false);
  int Pause(const TweenOwner& owner);
  int Resume(const TweenOwner& owner);
  // Silently, without callbacks.
  void KillAll();
  int CountOf(const TweenOwner& owner) const;

 private:
  friend class Tween;

  enum class State : uint8_t { Free, Alive, Dead };
  enum class Kind : uint8_t { Delay, Repeat, RepeatWhile, Float, Vector, Rotation, Node, Path };
  enum class Prop : uint8_t { None, Position, LocalPosition, Rotation, LocalRotation, LocalScale };

  struct Slot {
    uint32_t generation = 1;
    State state = State::Free;
    Kind kind = Kind::Delay;
    Prop prop = Prop::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int8_t axis = -1;  // -1: all axes
    bool paused = false;
    bool unscaled = false;
    bool started = false;
    bool relative = false;  // to = from + offset, fixed at the start
    bool turnBy = false;    // rotation by Euler angles in vTo, about world (false) or own axes
    bool localPath = false;
    bool completing = false;  // inside its final callbacks; a second completion is ignored
    uint8_t inCall = 0;       // callbacks of this slot now running; they must not be replaced
    int loops = 1;            // -1: forever
    int repeatsLeft = -1;     // repeating calls; -1: forever
    float duration = 0.0f;    // seconds per loop, or the interval of a repeating call
    float delayLeft = 0.0f;
    double elapsed = 0.0;  // since the start (for repeating calls: since the last call)
    double runTime = 0.0;  // since the start, for Tween::elapsed
    TweenOwner owner;
    Handle<Transform> node;
    float fFrom = 0.0f, fTo = 0.0f;
    Vector3 vFrom, vTo;
    Quaternion qFrom, qTo;
    PathOptions pathOptions;
    CatmullRomPath path;
    TweenCallback action;
    RepeatPredicate predicate;
    FloatSetter setFloat;
    Vector3Setter setVector;
    QuaternionSetter setRotation;
    TweenCallback onUpdate;
    TweenCallback onComplete;
  };

  static constexpr uint32_t kIndexBits = 32;

  Slot* Find(uint64_t id);
  const Slot* Find(uint64_t id) const;
  uint64_t IdOf(uint32_t index) const {
    return (static_cast<uint64_t>(slots_[index].generation) << kIndexBits) | (index + 1);
  }
  // A fresh slot in state Alive, appended to the active list.
  uint32_t Acquire(Kind kind, TweenOwner owner);
  Tween MakeTween(uint32_t index) { return Tween(this, IdOf(index)); }
  Tween StartNode(Transform* node, Prop prop, int axis, float duration);
  Tween MoveAxis(Transform* node, int axis, float to, float duration, bool local);
  Tween ScaleAxis(Transform* node, int axis, float to, float duration);
  Tween StartPath(Transform* node, std::span<const Vector3> points, float duration,
                  const PathOptions& options, bool local);

  void Step(uint32_t index, float dt);
  void StepRepeat(uint32_t index, float dt);
  void StepTimed(uint32_t index, float dt);
  // Reads the node's start values; false when the node is gone.
  bool Start(Slot& s);
  // Applies linear progress t (before easing). False when the tween died meanwhile.
  bool Apply(uint32_t index, float t);
  // End state for Kill(complete): final value, the delayed action, on-complete.
  void CompleteNow(uint32_t index);
  void Finish(uint32_t index);  // on-complete, then release
  void Release(uint32_t index);
  void Recycle();
  // Runs a callback of slot `index`; false when the slot died during it, it threw, or it took the
  // owner with it (the slot is then released).
  template <class F>
  bool Call(uint32_t index, F&& f);
  bool Alive(uint32_t index, uint32_t generation) const {
    return slots_[index].state == State::Alive && slots_[index].generation == generation;
  }

  std::deque<Slot> slots_;  // a deque so that growing never moves a slot whose callback is running
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // creation order; dead entries are swept after each Advance
  std::vector<uint32_t> dead_;    // released, waiting to be recycled
  int capacity_ = 0;
  int activeCount_ = 0;
  int advancing_ = 0;
  int callbackDepth_ = 0;
};

}  // namespace engine
