#pragma once
// Drives the clip players (Animator, Animation) once per frame in the Scheduler phase, i.e. after
// every Update and before LateUpdate, so LateUpdate code (cameras, attachments) sees this frame's
// pose. Players join while enabled on an active object.
namespace engine::detail {

class AnimTickable {
 public:
  virtual ~AnimTickable() = default;
  virtual void Tick(float deltaTime, float unscaledDeltaTime) = 0;
};

class AnimTicker {
 public:
  // Order of the frame callback within the Scheduler phase: before tweens and task schedulers.
  static constexpr int kOrder = -100;
  static void Add(AnimTickable* player);
  // Safe while ticking (the slot is emptied, the list compacted afterwards).
  static void Remove(AnimTickable* player);
};

}  // namespace engine::detail
