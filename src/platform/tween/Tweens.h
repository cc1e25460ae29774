#pragma once
// The game's tween library: delayed and repeating calls, value tweens, moves, rotations, scales
// and paths of nodes, all on one pooled runner that the frame loop advances after Update (scaled
// time, or unscaled time for SetUnscaled tweens). Every timer has an owner and dies with it:
//   Tweens::DelayedCall(gameObject(), 1.5f, [this] { OpenFailWindow(); });
//   Tweens::Kill(gameObject());  // cancels every tween and timer of the object
#include <span>

#include "platform/tween/TweenRunner.h"

namespace engine {

class Tweens {
 public:
  // Order of the tween step among the frame's scheduler callbacks.
  static constexpr int kFrameOrder = 100;

  // Sizes the pool for `capacity` simultaneous tweens. The runner also starts by itself on first
  // use (with a smaller pool), so calling Init is about sizing, not about being able to tween.
  static void Init(int capacity);
  static TweenRunner& Runner();
  // One step with this frame's Time deltas. The frame loop calls it; call it yourself only when
  // driving frames without Engine::RunFrame.
  static void Tick();

  static Tween DelayedCall(TweenOwner owner, float seconds, TweenCallback action) {
    return Runner().DelayedCall(owner, seconds, std::move(action));
  }
  static Tween Repeat(TweenOwner owner, float interval, int count, TweenCallback action,
                      bool callNow = false) {
    return Runner().Repeat(owner, interval, count, std::move(action), callNow);
  }
  static Tween RepeatWhile(TweenOwner owner, float interval, RepeatPredicate predicate,
                           bool callNow = false) {
    return Runner().RepeatWhile(owner, interval, std::move(predicate), callNow);
  }

  static Tween Value(TweenOwner owner, float from, float to, float duration, FloatSetter setter) {
    return Runner().Value(owner, from, to, duration, std::move(setter));
  }
  static Tween Value(TweenOwner owner, const Vector3& from, const Vector3& to, float duration,
                     Vector3Setter setter) {
    return Runner().Value(owner, from, to, duration, std::move(setter));
  }
  static Tween Value(TweenOwner owner, const Quaternion& from, const Quaternion& to, float duration,
                     QuaternionSetter setter) {
    return Runner().Value(owner, from, to, duration, std::move(setter));
  }

  static Tween MoveTo(Transform* node, const Vector3& to, float duration) {
    return Runner().MoveTo(node, to, duration);
  }
  static Tween MoveX(Transform* node, float to, float duration) { return Runner().MoveX(node, to, duration); }
  static Tween MoveY(Transform* node, float to, float duration) { return Runner().MoveY(node, to, duration); }
  static Tween MoveZ(Transform* node, float to, float duration) { return Runner().MoveZ(node, to, duration); }
  static Tween LocalMoveTo(Transform* node, const Vector3& to, float duration) {
    return Runner().LocalMoveTo(node, to, duration);
  }
  static Tween LocalMoveX(Transform* node, float to, float duration) {
    return Runner().LocalMoveX(node, to, duration);
  }
  static Tween LocalMoveY(Transform* node, float to, float duration) {
    return Runner().LocalMoveY(node, to, duration);
  }
  static Tween LocalMoveZ(Transform* node, float to, float duration) {
    return Runner().LocalMoveZ(node, to, duration);
  }
  static Tween MoveBy(Transform* node, const Vector3& offset, float duration) {
    return Runner().MoveBy(node, offset, duration);
  }
  static Tween LocalMoveBy(Transform* node, const Vector3& offset, float duration) {
    return Runner().LocalMoveBy(node, offset, duration);
  }
  static Tween RotateTo(Transform* node, const Vector3& euler, float duration) {
    return Runner().RotateTo(node, euler, duration);
  }
  static Tween RotateTo(Transform* node, const Quaternion& to, float duration) {
    return Runner().RotateTo(node, to, duration);
  }
  static Tween LocalRotateTo(Transform* node, const Vector3& euler, float duration) {
    return Runner().LocalRotateTo(node, euler, duration);
  }
  static Tween LocalRotateTo(Transform* node, const Quaternion& to, float duration) {
    return Runner().LocalRotateTo(node, to, duration);
  }
  static Tween RotateBy(Transform* node, const Vector3& euler, float duration) {
    return Runner().RotateBy(node, euler, duration);
  }
  static Tween LocalRotateBy(Transform* node, const Vector3& euler, float duration) {
    return Runner().LocalRotateBy(node, euler, duration);
  }
  static Tween ScaleTo(Transform* node, const Vector3& to, float duration) {
    return Runner().ScaleTo(node, to, duration);
  }
  static Tween ScaleTo(Transform* node, float uniform, float duration) {
    return Runner().ScaleTo(node, uniform, duration);
  }
  static Tween ScaleX(Transform* node, float to, float duration) {
    return Runner().ScaleX(node, to, duration);
  }
  static Tween ScaleY(Transform* node, float to, float duration) {
    return Runner().ScaleY(node, to, duration);
  }
  static Tween ScaleZ(Transform* node, float to, float duration) {
    return Runner().ScaleZ(node, to, duration);
  }
  static Tween Path(Transform* node, std::span<const Vector3> points, float duration,
                    const PathOptions& options = {}) {
    return Runner().Path(node, points, duration, options);
  }
  static Tween LocalPath(Transform* node, std::span<const Vector3> points, float duration,
                         const PathOptions& options = {}) {
    return Runner().LocalPath(node, points, duration, options);
  }

  // complete = true first brings each tween to its end (final values, delayed actions, on-complete).
  static int Kill(const TweenOwner& owner, bool complete = false) { return Runner().Kill(owner, complete); }
  static int Pause(const TweenOwner& owner) { return Runner().Pause(owner); }
  static int Resume(const TweenOwner& owner) { return Runner().Resume(owner); }
  static void KillAll() { Runner().KillAll(); }
  static int CountOf(const TweenOwner& owner) { return Runner().CountOf(owner); }
  static int activeCount() { return Runner().activeCount(); }
};

}  // namespace engine
