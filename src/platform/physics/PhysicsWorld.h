#pragma once
// The one simulated world of the loaded scene. Created on first use; steps in the engine's
// PhysicsStep phase and raises the contact hooks in ContactDispatch, after the step, so nothing
// is destroyed while Bullet walks its lists. Engine::Reset empties it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Vector3.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btVector3;

namespace engine::physics_detail {
struct Leaf;
}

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
  // Something the whole world depends on changed: every collider and body is placed again before
  // the next step or query (their shapes are kept unless their size or scale changed).
  void MarkDirty() { everything_ = true; }
  // One collider's shape or settings changed: only it (and the compound it joins) is made again.
  void MarkChanged(Collider* c);
  // A body's settings that its Bullet object is built from changed (kinematic, collision detection,
  // centre of mass): only that body and the colliders riding on it are placed again.
  void MarkChanged(Rigidbody* b);

  // What the frame callbacks run; public for tests that drive the world alone.
  void Step(float dt);
  void DispatchContacts();
  // Brings Bullet's objects up to date with the scene: what came, went or changed, moved transforms,
  // and colliders whose hierarchy or scale changed since they were placed.
  void Sync();
  // The same for a query between steps, without the hierarchy and scale check (done once per step).
  // Nothing is walked when nothing moved, changed layer or was queued since the last sync.
  void SyncForQuery();
  // Changes whenever Bullet's world may have changed (every sync that did work, every step, a reset):
  // results computed for one value hold for any query made while it stays.
  uint64_t queryEpoch() const { return queryEpoch_; }
  // A body's move target was set: the next query syncs in full.
  void MarkMoveTarget() { queryFresh_ = false; }

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  btDiscreteDynamicsWorld* bulletWorld();
  // The broadphase's leaves around the box [lo, hi] in the order Bullet's tree walks offer them
  // (BroadphaseLeaves.h), kept while queryEpoch stays; null for a box too large to list.
  const std::vector<physics_detail::Leaf>* LeavesAround(const btVector3& lo, const btVector3& hi);
  // The collider behind a Bullet object; `childIndex` picks a body's part. Null when unknown.
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  // How many equal parts the next step of `dt` is cut into so that no wheel's suspension top
  // travels more than kWheelTravelRadii radii per part (at most kMaxWheelSubSteps).
  int WheelSubSteps(float dt) const;
  static constexpr float kWheelTravelRadii = 2.0f;
  static constexpr int kMaxWheelSubSteps = 8;
  // Drops every pending contact and empties the world's lists (bodies and colliders stay alive).
  void Clear();

 private:
  PhysicsWorld();
  // Before a step, also the hierarchy and scale check and the bodies' velocities before the step.
  void Sync(bool beforeStep);
  // Works off what was queued: colliders placed, compounds and bodies made again.
  void Update(bool checkHierarchy);
  void Queue(Collider* c);
  void Queue(Rigidbody* b);
  // Takes the collider out of Bullet (its own object, or its place in a body's compound).
  void Detach(Collider* c);
  // Makes the collider's shape when needed and puts it in the world: in its body's compound, or as
  // an object of its own (static, or kinematic riding along).
  void Place(Collider* c);
  // Makes the body's compound and inertia from its parts and puts it back in the world.
  void BuildBody(Rigidbody* b);
  // Parts moved on a body in the world: their places in the compound and the inertia follow, the
  // body stays in the world.
  void RefitBody(Rigidbody* b);
  // The compound's children (added anew, or moved in place when `refit` and the parts are the same)
  // and the inertia frame from the parts.
  void ShapeBody(Rigidbody* b, bool refit);
  // The Bullet body at its object's pose.
  void PoseBody(Rigidbody* b);
  // Bodies resting on an object that goes would sleep on in the air: wake them.
  void WakeTouching(const btCollisionObject* object);
  void SyncColliderObjects();
  // Dynamic bodies' poses to their transforms; kinematic ones take their move target when `final`.
  void WriteBack(bool final);
  void RefreshBodyBounds();
  // Adds the touching pairs of the last Bullet step to this step's pairs.
  void CollectContacts();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool everything_ = false;
  // Set by a sync that left every collider and body where its transform is; the list of watched
  // transforms that moved (Transform::Watch) and the layer counter tell a later query whether
  // anything could have changed since.
  bool queryFresh_ = false;
  uint64_t queryEpoch_ = 1;
  uint64_t syncedLayerChanges_ = ~uint64_t{0};
};

}  // namespace engine
