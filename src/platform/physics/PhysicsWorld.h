#pragma once
// The one simulated world of the loaded scene. Created on first use; steps in the engine's
// PhysicsStep phase and raises the contact hooks in ContactDispatch, after the step, so nothing
// is destroyed while Bullet walks its lists. Engine::Reset empties it.
#include <memory>

#include "platform/core/Vector3.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsWorld {
 public:
  static PhysicsWorld& Instance();
  ~PhysicsWorld();

  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);
  void Add(WheelCollider* w);
  void Remove(WheelCollider* w);
  // Shapes, membership or settings changed: rebuild before the next step or query.
  void MarkDirty() { dirty_ = true; }

  // What the frame callbacks run; public for tests that drive the world alone.
  void Step(float dt);
  void DispatchContacts();
  // Brings Bullet's objects up to date with the scene (rebuild, moved transforms).
  void Sync();

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  btDiscreteDynamicsWorld* bulletWorld();
  // The collider behind a Bullet object; `childIndex` picks a body's part. Null when unknown.
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  // How many equal parts the next step of `dt` is cut into so that no wheel's suspension top
  // travels more than kWheelTravelFraction of its radius per part (at most kMaxWheelSubSteps).
  int WheelSubSteps(float dt) const;
  static constexpr float kWheelTravelFraction = 0.5f;
  static constexpr int kMaxWheelSubSteps = 8;
  // Drops every pending contact and empties the world's lists (bodies and colliders stay alive).
  void Clear();

 private:
  PhysicsWorld();
  void Rebuild();
  void SyncColliderObjects();
  // Dynamic bodies' poses to their transforms; kinematic ones take their move target when `final`.
  void WriteBack(bool final);
  // Adds the touching pairs of the last Bullet step to this step's pairs.
  void CollectContacts();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool dirty_ = true;
};

}  // namespace engine
