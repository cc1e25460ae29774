#pragma once
// A weak handle to one tween, delayed call or repeating call, with chainable settings:
//   Tweens::LocalMoveTo(node, target, 1.0f).SetEase(Ease::OutQuad).OnComplete([this] { Arrived(); });
// The id is generational: once the tween has ended or been killed the handle reads inactive and
// every call on it is a no-op, even after its pool slot serves a newer tween.
#include <cstdint>

#include "platform/tween/Ease.h"
#include "platform/tween/InplaceFunction.h"
#include "platform/tween/TweenOwner.h"

namespace engine {

class TweenRunner;

enum class LoopType : uint8_t {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // every second loop runs back from the end value to the start value
};

using TweenCallback = InplaceFunction<void()>;

class Tween {
 public:
  Tween() = default;

  uint64_t id() const { return id_; }
  // Neither finished nor killed (paused counts as active).
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  explicit operator bool() const { return IsActive(); }
  // Seconds run since the start delay ended; 0 for an inactive handle.
  float elapsed() const;

  // Settings; meant right after creation, but valid at any time while active.
  Tween& SetEase(Ease ease);
  // Seconds to wait before the first step (for repeating calls: before the first interval counts).
  Tween& SetDelay(float seconds);
  // loops = -1 repeats forever; 0 and 1 both play once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Advances on unscaled time (ignores the time scale, e.g. timeScale 0 while paused).
  Tween& SetUnscaled(bool unscaled = true);
  Tween& SetOwner(TweenOwner owner);
  // After every step that applied a value.
  Tween& OnUpdate(TweenCallback callback);
  // Once, after the last value was applied (or when killed with complete = true).
  Tween& OnComplete(TweenCallback callback);

  void Pause();
  void Resume();
  // complete = true first jumps to the end: final value, delayed action, on-complete callback.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

 private:
  friend class TweenRunner;
  Tween(TweenRunner* runner, uint64_t id) : runner_(runner), id_(id) {}

  TweenRunner* runner_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace engine
