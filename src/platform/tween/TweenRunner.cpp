/*
 * Runs timed work over a pool of slots: delayed and repeating calls, interpolated values, and
 * nodes that are moved, turned or scaled. A creation method takes a slot through Acquire, fills it
 * in and returns a Tween handle, whose id Find checks against the slot. Advance takes the live
 * slots through Step, which checks owner and node, counts down the delay, reads the start values
 * and goes on to StepRepeat or StepTimed. User callables run through Call, and a false result
 * means the tween is gone and the caller must stop. Release only marks a slot dead; Recycle
 * empties it later, when no step or callback is under way.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Float frame times summed up miss exact multiples by a few ulps; a timer that is due within this
// many seconds fires on this frame rather than the next.
constexpr double kEpsilon = 1e-5;
// A repeating call with a tiny interval must not stall a long frame.
constexpr int kMaxCallsPerStep = 1000;

}  // namespace

TweenRunner::TweenRunner(int capacity) { Reserve(capacity); }

TweenRunner::~TweenRunner() = default;

void TweenRunner::Reserve(int capacity) {
  // Also turns away zero and negative requests, since capacity_ starts at 0.
  if (capacity <= capacity_) return;
  size_t old = slots_.size();
  slots_.resize(static_cast<size_t>(capacity));
  // A slot sits at most once in each of these lists, so with this room reserved their push_backs
  // do not allocate until the pool itself grows.
  free_.reserve(static_cast<size_t>(capacity));
  // Lowest index on top, so a fresh pool hands out slots in order.
  for (size_t i = slots_.size(); i > old; --i) free_.push_back(static_cast<uint32_t>(i - 1));
  active_.reserve(static_cast<size_t>(capacity));
  dead_.reserve(static_cast<size_t>(capacity));
  capacity_ = capacity;
}

// --- bookkeeping ---

TweenRunner::Slot* TweenRunner::Find(uint64_t id) {
  // The low 32 bits hold the slot index plus one, so id 0 names nothing. Slot 0 in generation 1
  // has the id 0x100000001: index 1 here, generation 1 after the shift.
  uint64_t index = (id & 0xffffffffu);
  if (index == 0 || index > slots_.size()) return nullptr;
  Slot& s = slots_[index - 1];
  // The generation tells a reused slot from the tween that an old handle meant; Release raises it,
  // so handles stop matching at the moment of the kill.
  return s.state == State::Alive && s.generation == static_cast<uint32_t>(id >> kIndexBits) ? &s : nullptr;
}

const TweenRunner::Slot* TweenRunner::Find(uint64_t id) const {
  return const_cast<TweenRunner*>(this)->Find(id);
}

uint32_t TweenRunner::Acquire(Kind kind, TweenOwner owner) {
  // Tweens killed between steps wait in dead_, so reclaim them before paying for a larger pool.
  // Inside a step or callback that is forbidden: it would reset slots still in use and shift
  // active_ under a running loop.
  if (free_.empty() && advancing_ == 0 && callbackDepth_ == 0) Recycle();
  if (free_.empty()) {
    // Doubles, but to at least 16: a capacity of 0 or 5 grows to 16, one of 256 to 512.
    int grown = std::max(16, capacity_ * 2);
    Log::Infof("Tweens: more than {} tweens at once, the pool grows to {}", capacity_, grown);
    Reserve(grown);
  }
  uint32_t index = free_.back();
  free_.pop_back();
  // A slot from free_ holds default values apart from its generation and path storage, so the
  // creation methods set only the fields they need.
  Slot& s = slots_[index];
  s.state = State::Alive;
  s.kind = kind;
  s.owner = owner;
  active_.push_back(index);
  ++activeCount_;
  return index;
}

void TweenRunner::Release(uint32_t index) {
  Slot& s = slots_[index];
  // A second release would put the index into dead_ twice and later hand the same slot to two
  // tweens.
  if (s.state != State::Alive) return;
  s.state = State::Dead;
  // Skips 0 when the counter wraps, so a slot's generation is never 0.
  if (++s.generation == 0) s.generation = 1;
  --activeCount_;
  dead_.push_back(index);
}

// Only when no callback of any slot is running: resetting a slot destroys its callbacks.
void TweenRunner::Recycle() {
  if (dead_.empty()) return;
  // Dead entries must leave active_ before their slots can be reused. Acquire appends the index
  // again, and a stale entry would then step the new tween twice per Advance.
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [this](uint32_t i) { return slots_[i].state != State::Alive; }),
                active_.end());
  for (uint32_t index : dead_) {
    Slot& s = slots_[index];
    // Has to survive the reset below: going back to 1 would let handles of earlier tweens match
    // again.
    uint32_t generation = s.generation;
    CatmullRomPath path = std::move(s.path);  // keeps its storage for the next path
    path.Clear();
    s = Slot{};
    s.generation = generation;
    s.path = std::move(path);
    free_.push_back(index);
  }
  dead_.clear();
}

// Runs f and then decides from the slot's state whether the tween lives on. The reference to the
// slot stays good even if f starts tweens and the pool grows, and callbackDepth_ keeps Recycle
// away, so f is not destroyed while it runs.
template <class F>
bool TweenRunner::Call(uint32_t index, F&& f) {
  Slot& s = slots_[index];
  uint32_t generation = s.generation;
  ++callbackDepth_;
  // Per slot, where callbackDepth_ counts for the whole runner: OnUpdate and OnComplete refuse to
  // replace callables while this is above 0.
  ++s.inCall;
  bool ok = true;
  try {
    f();
  } catch (const std::exception& e) {
    Log::Errorf("Tweens: a callback threw ({}); the tween is killed", e.what());
    ok = false;
  } catch (...) {
    Log::Error("Tweens: a callback threw; the tween is killed");
    ok = false;
  }
  --s.inCall;
  --callbackDepth_;
  // Checked before the exception and owner cases, because f may have killed its own tween and
  // there is then nothing left to release.
  if (!Alive(index, generation)) return false;
  // The callback may have destroyed the owner: nothing of this tween runs after that.
  if (!ok || !s.owner.IsAlive()) {
    Release(index);
    return false;
  }
  return true;
}

// --- stepping ---

void TweenRunner::Advance(float scaledDeltaTime, float unscaledDeltaTime) {
  // Covers a call from a callback that Advance itself is running. Callbacks run by a group kill or
  // by callNow get past this check, which is why the Recycle below also looks at callbackDepth_.
  if (advancing_ > 0) {
    Log::Error("Tweens: Advance called from inside a tween callback; ignored");
    return;
  }
  // The comparison is false for NaN as well, so a NaN frame time counts as 0.
  float scaled = scaledDeltaTime > 0.0f ? scaledDeltaTime : 0.0f;
  float unscaled = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
  ++advancing_;
  // Tweens started by callbacks are appended behind `n` and first run on the next Advance.
  size_t n = active_.size();
  // Goes by index because callbacks may append to active_ and reallocate it, which would break
  // iterators. Nothing is removed during the loop, so the first n entries keep their places.
  for (size_t i = 0; i < n; ++i) {
    uint32_t index = active_[i];
    if (slots_[index].state != State::Alive) continue;
    Step(index, slots_[index].unscaled ? unscaled : scaled);
  }
  --advancing_;
  if (callbackDepth_ == 0) Recycle();
}

// Runs once, on the first step after the delay or when a tween is completed before that. Only node
// tweens read anything here; value tweens got their start from the caller and paths from their
// points.
bool TweenRunner::Start(Slot& s) {
  s.started = true;
  if (s.kind != Kind::Node) return s.kind != Kind::Path || s.node.IsAlive();
  Transform* node = s.node.Get();
  if (!node) return false;
  switch (s.prop) {
    case Prop::Position:
    case Prop::LocalPosition:
    case Prop::LocalScale: {
      Vector3 v = s.prop == Prop::Position        ? node->position()
                  : s.prop == Prop::LocalPosition ? node->localPosition()
                                                  : node->localScale();
      if (s.axis >= 0) {
        s.fFrom = v[s.axis];
      } else {
        s.vFrom = v;
        // Turns the offset into a fixed target: a node at x = 5 moved by 2 gets vTo.x = 7. Later
        // steps then interpolate like an absolute move, whatever else moves the node meanwhile.
        if (s.relative) s.vTo = v + s.vTo;
      }
      break;
    }
    case Prop::Rotation:
      s.qFrom = node->rotation();
      break;
    case Prop::LocalRotation:
      s.qFrom = node->localRotation();
      break;
    case Prop::None:
      break;
  }
  return true;
}

void TweenRunner::Step(uint32_t index, float dt) {
  Slot& s = slots_[index];
  // A dead owner or node takes the tween with it, paused or not, and no callback runs.
  if (!s.owner.IsAlive() || ((s.kind == Kind::Node || s.kind == Kind::Path) && !s.node.IsAlive())) {
    Release(index);
    return;
  }
  if (s.paused) return;
  if (s.delayLeft > 0.0f) {
    s.delayLeft -= dt;
    if (s.delayLeft > kEpsilon) return;
    // The part of the frame past the delay counts for the tween: with 0.5 s left and a frame of
    // 0.6 s, it starts 0.1 s in. If the delay ends early within kEpsilon, the rest is 0.
    dt = std::max(0.0f, -s.delayLeft);
    s.delayLeft = 0.0f;
  }
  // Comes after the delay, so the start values are those the node has when it begins to move, not
  // when the tween was created.
  if (!s.started && !Start(s)) {
    Release(index);
    return;
  }
  if (s.kind == Kind::Repeat || s.kind == Kind::RepeatWhile) {
    StepRepeat(index, dt);
  } else {
    StepTimed(index, dt);
  }
}

// Makes one call per interval contained in the time gathered so far. With an interval of 0.1 s, a
// frame of 0.35 s makes three calls and leaves about 0.05 s for the next step.
void TweenRunner::StepRepeat(uint32_t index, float dt) {
  Slot& s = slots_[index];
  s.elapsed += dt;
  s.runTime += dt;
  double interval = std::max(0.0f, s.duration);
  for (int calls = 1; s.elapsed + kEpsilon >= interval; ++calls) {
    // Subtracting, rather than setting to 0, keeps the rhythm from drifting. A call made early
    // within kEpsilon leaves a tiny negative rest, which the next interval pays back.
    s.elapsed -= interval;
    bool keep = true;
    bool alive = s.kind == Kind::Repeat ? Call(index, [&s] { s.action(); })
                                        : Call(index, [&s, &keep] { keep = s.predicate(); });
    if (!alive) return;
    // Runs after each call, including the last one and the one where the predicate returned false.
    if (s.onUpdate && !Call(index, [&s] { s.onUpdate(); })) return;
    // A count of -1 fails the > 0 test and is never decremented, so such a call repeats until it
    // is killed.
    if (!keep || (s.repeatsLeft > 0 && --s.repeatsLeft == 0)) {
      Finish(index);
      return;
    }
    // A zero interval would satisfy the loop condition forever, so it gets one call per step. At
    // the call limit the remaining backlog is dropped rather than carried into the next frame.
    if (interval <= 0.0 || calls >= kMaxCallsPerStep) {
      s.elapsed = 0.0;
      return;
    }
  }
}

namespace {
// Linear progress at which a tween comes to rest. A yoyo of 2 loops goes out and back and ends at
// 0, its start; one of 3 loops ends at 1. Endless tweens have loops = -1 and get 1 when completed
// by hand.
float EndProgress(int loops, LoopType type) {
  return loops > 1 && type == LoopType::Yoyo && loops % 2 == 0 ? 0.0f : 1.0f;
}
}  // namespace

void TweenRunner::StepTimed(uint32_t index, float dt) {
  Slot& s = slots_[index];
  s.elapsed += dt;
  s.runTime += dt;
  // A delayed call runs once, whatever SetLoops was given.
  int loops = s.kind == Kind::Delay ? 1 : (s.loops == 0 ? 1 : s.loops);
  double duration = std::max(0.0f, s.duration);
  // Elapsed covers all loops together: 4 loops of 0.5 s finish at 2.0 s. A negative count never
  // finishes here.
  bool finished = loops > 0 && s.elapsed + kEpsilon >= duration * loops;
  if (s.kind == Kind::Delay) {
    if (finished) {
      // Set before the action, so that a completing kill from inside it returns early in
      // CompleteNow instead of running the action again.
      s.completing = true;
      if (s.action && !Call(index, [&s] { s.action(); })) return;
      Finish(index);
    }
    return;
  }
  // Stays 1 for an endless tween of zero duration, which applies its end value on every step and
  // avoids a division by zero.
  float t = 1.0f;
  if (finished) {
    t = EndProgress(loops, s.loopType);
  } else if (duration > 0.0) {
    if (loops < 0) s.elapsed = std::fmod(s.elapsed, 2.0 * duration);  // keeps precision, and the yoyo phase
    // Example for an endless yoyo of 1 s: elapsed 5.25 wraps to 1.25, loop is 1 and t is 0.25. The
    // loop is odd and runs backwards, so t becomes 0.75.
    double loop = std::floor(s.elapsed / duration);
    t = static_cast<float>((s.elapsed - loop * duration) / duration);
    if (s.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) >= 1.0) t = 1.0f - t;
  }
  // The order is value, on-update, then on-complete, so both callbacks see the value already
  // applied. The setter may kill the tween, hence the stop on false.
  if (!Apply(index, t)) return;
  if (s.onUpdate && !Call(index, [&s] { s.onUpdate(); })) return;
  if (finished) Finish(index);
}

bool TweenRunner::Apply(uint32_t index, float t) {
  Slot& s = slots_[index];
  // Easing comes last, after loops and yoyo, so a backward loop retraces the same curve. The
  // unclamped interpolation below lets an eased value outside 0 to 1 overshoot the target.
  float e = EaseValue(s.ease, t);
  switch (s.kind) {
    case Kind::Float: {
      float v = s.fFrom + (s.fTo - s.fFrom) * e;
      return Call(index, [&s, v] { s.setFloat(v); });
    }
    case Kind::Vector: {
      Vector3 v = Vector3::LerpUnclamped(s.vFrom, s.vTo, e);
      return Call(index, [&s, &v] { s.setVector(v); });
    }
    case Kind::Rotation: {
      Quaternion q = Quaternion::SlerpUnclamped(s.qFrom, s.qTo, e);
      return Call(index, [&s, &q] { s.setRotation(q); });
    }
    case Kind::Node: {
      Transform* node = s.node.Get();
      // Setters on the node run no callback through Call, so the node is resolved anew on each
      // application and the tween released if it is gone.
      if (!node) {
        Release(index);
        return false;
      }
      switch (s.prop) {
        case Prop::Position:
        case Prop::LocalPosition:
        case Prop::LocalScale: {
          Vector3 v;
          // Reads the current vector each time and replaces one component. Tweens on X and Y of
          // the same node can thus run side by side without undoing each other.
          if (s.axis >= 0) {
            v = s.prop == Prop::Position        ? node->position()
                : s.prop == Prop::LocalPosition ? node->localPosition()
                                                : node->localScale();
            v[s.axis] = s.fFrom + (s.fTo - s.fFrom) * e;
          } else {
            v = Vector3::LerpUnclamped(s.vFrom, s.vTo, e);
          }
          if (s.prop == Prop::Position) {
            node->SetPosition(v);
          } else if (s.prop == Prop::LocalPosition) {
            node->SetLocalPosition(v);
          } else {
            node->SetLocalScale(v);
          }
          break;
        }
        case Prop::Rotation:
          // A slerp between two orientations cannot show a full turn, since 0 and 360 degrees are
          // the same one. Scaling the angles can: 360 at half progress gives 180. Multiplying on
          // the left turns about the world axes, and on the right, as in the local case, about the
          // node's own.
          node->SetRotation(s.turnBy ? Quaternion::Euler(s.vTo * e) * s.qFrom
                                     : Quaternion::SlerpUnclamped(s.qFrom, s.qTo, e));
          break;
        case Prop::LocalRotation:
          node->SetLocalRotation(s.turnBy ? s.qFrom * Quaternion::Euler(s.vTo * e)
                                          : Quaternion::SlerpUnclamped(s.qFrom, s.qTo, e));
          break;
        case Prop::None:
          break;
      }
      return true;
    }
    case Kind::Path: {
      Transform* node = s.node.Get();
      if (!node) {
        Release(index);
        return false;
      }
      const PathOptions& o = s.pathOptions;
      // Maps a fraction of the path to a point. With constantSpeed the fraction is of the arc
      // length and is converted to the spline's parameter; otherwise it is used as the parameter
      // directly.
      auto at = [&s, &o](float f) {
        f = std::clamp(f, 0.0f, 1.0f);
        return s.path.Evaluate(o.constantSpeed ? s.path.ParameterAtFraction(f) : f);
      };
      // Unlike the other kinds, a path does not overshoot: eased values outside 0 to 1 stay at its
      // ends.
      float f = std::clamp(e, 0.0f, 1.0f);
      Vector3 p = at(f);
      if (s.localPath) {
        node->SetLocalPosition(p);
      } else {
        node->SetPosition(p);
      }
      if (o.lookAhead > 0.0f) {
        // At the very end there is nothing ahead: keep facing along the last stretch.
        Vector3 dir = f + o.lookAhead <= 1.0f ? at(f + o.lookAhead) - p : p - at(f - o.lookAhead);
        // Skips the turn when the two points nearly coincide, as on a path of identical points,
        // because such a short vector gives no usable direction. The node keeps its rotation.
        if (dir.sqrMagnitude() > 1e-10f) {
          Quaternion q = Quaternion::LookRotation(dir, o.up);
          if (s.localPath) {
            node->SetLocalRotation(q);
          } else {
            node->SetRotation(q);
          }
        }
      }
      return true;
    }
    case Kind::Delay:
    case Kind::Repeat:
    case Kind::RepeatWhile:
      break;
  }
  return true;
}

void TweenRunner::Finish(uint32_t index) {
  Slot& s = slots_[index];
  // Also set here for ends that do not come through CompleteNow, so a completing kill from within
  // on-complete does not run it a second time.
  s.completing = true;
  if (s.onComplete && !Call(index, [&s] { s.onComplete(); })) return;
  Release(index);
}

void TweenRunner::CompleteNow(uint32_t index) {
  Slot& s = slots_[index];
  if (s.completing) return;  // already in its final callbacks
  // Owner and node are tested separately because SetOwner can give a node tween an owner other
  // than the node's object.
  if (!s.owner.IsAlive() || ((s.kind == Kind::Node || s.kind == Kind::Path) && !s.node.IsAlive())) {
    Release(index);
    return;
  }
  s.completing = true;
  switch (s.kind) {
    case Kind::Delay:
      if (s.action && !Call(index, [&s] { s.action(); })) return;
      break;
    case Kind::Repeat:
    // Completing a repeating call makes no further call of its action or predicate; only
    // on-complete runs.
    case Kind::RepeatWhile:
      break;
    default:
      // A tween killed during its delay has not read its start values yet. Without this, a MoveBy
      // would take its offset as an absolute position.
      if (!s.started && !Start(s)) {
        Release(index);
        return;
      }
      // Jumps to where the tween would have ended, so a yoyo with an even number of loops is put
      // back at its start.
      if (!Apply(index, EndProgress(s.loops, s.loopType))) return;
      break;
  }
  Finish(index);
}

// --- creation ---

Tween TweenRunner::DelayedCall(TweenOwner owner, float seconds, TweenCallback action) {
  uint32_t index = Acquire(Kind::Delay, owner);
  Slot& s = slots_[index];
  s.duration = std::max(0.0f, seconds);
  s.action = std::move(action);
  return MakeTween(index);
}

// A negative count means forever. With callNow the first call happens before this returns and uses
// up one of the count; the next follows a full interval later.
Tween TweenRunner::Repeat(TweenOwner owner, float interval, int count, TweenCallback action, bool callNow) {
  if (count == 0) return Tween();
  uint32_t index = Acquire(Kind::Repeat, owner);
  Slot& s = slots_[index];
  s.duration = interval;
  s.repeatsLeft = count < 0 ? -1 : count;
  s.action = std::move(action);
  Tween tween = MakeTween(index);
  if (callNow) {
    // Goes through Call like a stepped callback, so an action that throws or destroys the owner
    // ends the tween before it is handed out.
    if (!Call(index, [&s] { s.action(); })) return Tween();
    if (s.repeatsLeft > 0 && --s.repeatsLeft == 0) Finish(index);
  }
  return tween;
}

Tween TweenRunner::RepeatWhile(TweenOwner owner, float interval, RepeatPredicate predicate, bool callNow) {
  uint32_t index = Acquire(Kind::RepeatWhile, owner);
  Slot& s = slots_[index];
  s.duration = interval;
  s.predicate = std::move(predicate);
  Tween tween = MakeTween(index);
  if (callNow) {
    bool keep = true;
    if (!Call(index, [&s, &keep] { keep = s.predicate(); })) return Tween();
    if (!keep) {
      // Release rather than Finish: the predicate declined at once, so this counts as never having
      // started.
      Release(index);
      return Tween();
    }
  }
  return tween;
}

Tween TweenRunner::Value(TweenOwner owner, float from, float to, float duration, FloatSetter setter) {
  uint32_t index = Acquire(Kind::Float, owner);
  Slot& s = slots_[index];
  s.fFrom = from;
  s.fTo = to;
  s.duration = duration;
  s.setFloat = std::move(setter);
  return MakeTween(index);
}

Tween TweenRunner::Value(TweenOwner owner, const Vector3& from, const Vector3& to, float duration,
                         Vector3Setter setter) {
  uint32_t index = Acquire(Kind::Vector, owner);
  Slot& s = slots_[index];
  s.vFrom = from;
  s.vTo = to;
  s.duration = duration;
  s.setVector = std::move(setter);
  return MakeTween(index);
}

Tween TweenRunner::Value(TweenOwner owner, const Quaternion& from, const Quaternion& to, float duration,
                         QuaternionSetter setter) {
  uint32_t index = Acquire(Kind::Rotation, owner);
  Slot& s = slots_[index];
  s.qFrom = from;
  s.qTo = to;
  s.duration = duration;
  s.setRotation = std::move(setter);
  return MakeTween(index);
}

// Common start of the node tweens. The caller fills in the target afterwards, which is in time
// because nothing reads it before the first step. An axis of -1 means the whole vector.
Tween TweenRunner::StartNode(Transform* node, Prop prop, int axis, float duration) {
  if (!node) {
    Log::Error("Tweens: tween of a missing node ignored");
    return Tween();
  }
  uint32_t index = Acquire(Kind::Node, TweenOwner(node));
  Slot& s = slots_[index];
  s.node = Handle<Transform>(node);
  s.prop = prop;
  s.axis = static_cast<int8_t>(axis);
  s.duration = duration;
  return MakeTween(index);
}

Tween TweenRunner::MoveTo(Transform* node, const Vector3& to, float duration) {
  Tween t = StartNode(node, Prop::Position, -1, duration);
  // Find returns null when StartNode refused a missing node; the target is then dropped and the
  // inactive handle returned.
  if (Slot* s = Find(t.id())) s->vTo = to;
  return t;
}

Tween TweenRunner::LocalMoveTo(Transform* node, const Vector3& to, float duration) {
  Tween t = StartNode(node, Prop::LocalPosition, -1, duration);
  if (Slot* s = Find(t.id())) s->vTo = to;
  return t;
}

Tween TweenRunner::MoveAxis(Transform* node, int axis, float to, float duration, bool local) {
  Tween t = StartNode(node, local ? Prop::LocalPosition : Prop::Position, axis, duration);
  if (Slot* s = Find(t.id())) s->fTo = to;
  return t;
}

Tween TweenRunner::MoveBy(Transform* node, const Vector3& offset, float duration) {
  Tween t = StartNode(node, Prop::Position, -1, duration);
  // Holds the offset for now; Start adds the node's position to it.
  if (Slot* s = Find(t.id())) s->vTo = offset, s->relative = true;
  return t;
}

Tween TweenRunner::LocalMoveBy(Transform* node, const Vector3& offset, float duration) {
  Tween t = StartNode(node, Prop::LocalPosition, -1, duration);
  if (Slot* s = Find(t.id())) s->vTo = offset, s->relative = true;
  return t;
}

Tween TweenRunner::RotateTo(Transform* node, const Vector3& euler, float duration) {
  return RotateTo(node, Quaternion::Euler(euler), duration);
}

Tween TweenRunner::RotateTo(Transform* node, const Quaternion& to, float duration) {
  Tween t = StartNode(node, Prop::Rotation, -1, duration);
  if (Slot* s = Find(t.id())) s->qTo = to;
  return t;
}

Tween TweenRunner::LocalRotateTo(Transform* node, const Vector3& euler, float duration) {
  return LocalRotateTo(node, Quaternion::Euler(euler), duration);
}

Tween TweenRunner::LocalRotateTo(Transform* node, const Quaternion& to, float duration) {
  Tween t = StartNode(node, Prop::LocalRotation, -1, duration);
  if (Slot* s = Find(t.id())) s->qTo = to;
  return t;
}

Tween TweenRunner::RotateBy(Transform* node, const Vector3& euler, float duration) {
  Tween t = StartNode(node, Prop::Rotation, -1, duration);
  // Keeps the raw angles instead of a quaternion, which could not tell a turn of 360 degrees from
  // none.
  if (Slot* s = Find(t.id())) s->vTo = euler, s->turnBy = true;
  return t;
}

Tween TweenRunner::LocalRotateBy(Transform* node, const Vector3& euler, float duration) {
  Tween t = StartNode(node, Prop::LocalRotation, -1, duration);
  if (Slot* s = Find(t.id())) s->vTo = euler, s->turnBy = true;
  return t;
}

Tween TweenRunner::ScaleTo(Transform* node, const Vector3& to, float duration) {
  Tween t = StartNode(node, Prop::LocalScale, -1, duration);
  if (Slot* s = Find(t.id())) s->vTo = to;
  return t;
}

Tween TweenRunner::ScaleAxis(Transform* node, int axis, float to, float duration) {
  Tween t = StartNode(node, Prop::LocalScale, axis, duration);
  if (Slot* s = Find(t.id())) s->fTo = to;
  return t;
}

Tween TweenRunner::Path(Transform* node, std::span<const Vector3> points, float duration,
                        const PathOptions& options) {
  return StartPath(node, points, duration, options, false);
}

Tween TweenRunner::LocalPath(Transform* node, std::span<const Vector3> points, float duration,
                             const PathOptions& options) {
  return StartPath(node, points, duration, options, true);
}

Tween TweenRunner::StartPath(Transform* node, std::span<const Vector3> points, float duration,
                             const PathOptions& options, bool local) {
  if (!node) {
    Log::Error("Tweens: path of a missing node ignored");
    return Tween();
  }
  if (points.empty()) {
    Log::Error("Tweens: path without points ignored");
    return Tween();
  }
  uint32_t index = Acquire(Kind::Path, TweenOwner(node));
  Slot& s = slots_[index];
  s.node = Handle<Transform>(node);
  s.duration = duration;
  s.localPath = local;
  s.pathOptions = options;
  // Stores the points in the slot's own path, reusing storage left over from an earlier tween.
  s.path.Set(points);
  return MakeTween(index);
}

// --- groups ---

int TweenRunner::Kill(const TweenOwner& owner, bool complete) {
  if (owner.empty()) return 0;
  int count = 0;
  // Completions may start tweens (appended behind n); those are not part of this kill.
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t index = active_[i];
    Slot& s = slots_[index];
    // Entries may be dead already, killed earlier or by a completion in this same loop; these are
    // neither counted nor released again.
    if (s.state != State::Alive || !(s.owner == owner)) continue;
    ++count;
    if (complete) {
      CompleteNow(index);
    } else {
      Release(index);
    }
  }
  // Inside a step or callback the dead slots wait; the end of a later Advance, or an Acquire that
  // finds no free slot, clears them.
  if (advancing_ == 0 && callbackDepth_ == 0) Recycle();
  return count;
}

int TweenRunner::Pause(const TweenOwner& owner) {
  if (owner.empty()) return 0;
  int count = 0;
  for (uint32_t index : active_) {
    Slot& s = slots_[index];
    // Counts each live tween of the owner, including those paused already.
    if (s.state == State::Alive && s.owner == owner) s.paused = true, ++count;
  }
  return count;
}

int TweenRunner::Resume(const TweenOwner& owner) {
  if (owner.empty()) return 0;
  int count = 0;
  for (uint32_t index : active_) {
    Slot& s = slots_[index];
    if (s.state == State::Alive && s.owner == owner) s.paused = false, ++count;
  }
  return count;
}

int TweenRunner::CountOf(const TweenOwner& owner) const {
  if (owner.empty()) return 0;
  int count = 0;
  for (uint32_t index : active_) {
    const Slot& s = slots_[index];
    if (s.state == State::Alive && s.owner == owner) ++count;
  }
  return count;
}

void TweenRunner::KillAll() {
  // Release leaves active_ alone and runs no callback, so iterating over it directly is fine here.
  for (uint32_t index : active_) Release(index);
  if (advancing_ == 0 && callbackDepth_ == 0) Recycle();
}

// --- Tween handle ---

bool Tween::IsActive() const { return runner_ && runner_->Find(id_); }

// A tween still waiting out its delay counts as playing; only a pause makes this false for a live
// one.
bool Tween::IsPlaying() const {
  const auto* s = runner_ ? runner_->Find(id_) : nullptr;
  return s && !s->paused;
}

float Tween::elapsed() const {
  const auto* s = runner_ ? runner_->Find(id_) : nullptr;
  // Taken from runTime because the slot's elapsed is wrapped by endless loops and reduced by each
  // repeating call. Delay and paused time are not included.
  return s ? static_cast<float>(s->runTime) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
  // Setters on a handle whose tween has ended do nothing and still return the handle, so chained
  // calls need no check.
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Step counts the delay before anything else, so on a running tween this holds it for that long.
  // It then goes on from where it was, with its old start values.
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) s->delayLeft = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count is stored as -1, forever, and 0 becomes 1.
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr)
    s->loops = loops < 0 ? -1 : std::max(1, loops), s->loopType = type;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetOwner(TweenOwner owner) {
  // Changes the group and the lifetime, but a node tween still ends with its node, which Step
  // checks on its own.
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) s->owner = owner;
  return *this;
}

// Replacing a callable while it runs would destroy it under its own feet.
Tween& Tween::OnUpdate(TweenCallback callback) {
  auto* s = runner_ ? runner_->Find(id_) : nullptr;
  if (s && s->inCall > 0) {
    Log::Error("Tweens: OnUpdate set from the tween's own callback; ignored");
  } else if (s) {
    s->onUpdate = std::move(callback);
  }
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  auto* s = runner_ ? runner_->Find(id_) : nullptr;
  // inCall counts every kind of callback of this slot, so setting on-complete from a setter or
  // from on-update is refused too.
  if (s && s->inCall > 0) {
    Log::Error("Tweens: OnComplete set from the tween's own callback; ignored");
  } else if (s) {
    s->onComplete = std::move(callback);
  }
  return *this;
}

void Tween::Pause() {
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) s->paused = true;
}

void Tween::Resume() {
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) s->paused = false;
}

void Tween::Kill(bool complete) {
  auto* s = runner_ ? runner_->Find(id_) : nullptr;
  if (!s) return;
  // Undoes the plus one in the id; Find has already proved the index valid. The slot is not
  // recycled here, since this may be running inside one of its callbacks.
  uint32_t index = static_cast<uint32_t>((id_ & 0xffffffffu) - 1);
  if (complete) {
    runner_->CompleteNow(index);
  } else {
    runner_->Release(index);
  }
}

}  // namespace engine
