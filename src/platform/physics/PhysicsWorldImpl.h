#pragma once
// The physics world's own state and the helpers its parts share (world and queries in
// PhysicsWorld.cpp, bodies and colliders in PhysicsWorldBodies.cpp, the step in PhysicsWorldStep.cpp,
// contacts in PhysicsWorldContacts.cpp). Only those files include it.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/BroadphaseLeaves.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
class WheelCollider;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

inline bool StaticOrKinematic(const btCollisionObject* o) { return o->isStaticOrKinematicObject(); }
inline bool IsTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Layer matrix on the groups/masks, and no pairs between two bodies that never move by the
// simulation (static or kinematic) unless one is a trigger, as the explicit masks would allow them.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (StaticOrKinematic(a) && StaticOrKinematic(b) && !IsTriggerObject(a) && !IsTriggerObject(b))
      return false;
    if (a->isStaticObject() && b->isStaticObject()) return false;
    return true;
  }
};

inline constexpr int kSolverIterations = 5;

// A contact point closer than this counts as touching (Bullet keeps points a little longer).
inline constexpr btScalar kTouchDistance = 0.005f;

// What a Bullet object stands for, in its user index; the user pointer is the collider or body.
enum ObjectKind { kColliderObject = 1, kBodyObject = 2 };

struct PairState {
  Handle<Collider> a, b;
  bool trigger = false;
  Vector3 velocityA, velocityB;
  std::vector<ContactPoint> contactsForA;  // normals point towards a
  int collectPass = 0;                     // the last CollectContacts call that saw the pair
};

using PairKey = std::pair<uint64_t, uint64_t>;

// Storage Deliver fills on every call, handed in so that it is kept from one dispatch to the next.
struct DeliverScratch {
  std::vector<Component*> found;
  std::vector<Handle<Component>> comps;
  Collision col;
};

inline Vector3 ColliderWorldCenter(Collider* c, const Vector3& center) {
  return c->transform()->TransformPoint(center);
}

inline Vector3 Abs(const Vector3& v) { return Vector3(std::abs(v.x), std::abs(v.y), std::abs(v.z)); }

// What a collider's placement depends on, read from the local transforms up its hierarchy, so that
// the same scene always gives the same bits and a once-per-step comparison stays cheap.
struct Placement {
  uint64_t chain = 1469598103934665603ull;  // the ancestors' identities
  Vector3 scale{1.0f, 1.0f, 1.0f};          // lossy scale
  Vector3 offset;                           // shape centre in `body`'s frame (world units)
  Quaternion turn = Quaternion::identity;   // shape rotation relative to `body`
};

// The placement of a collider whose object is `t` and whose shape centre is `center`, relative to
// `body` (null: no body).
Placement Walk(const Transform* t, const Vector3& center, const Transform* body);

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl {
  using PairKey = physics_detail::PairKey;
  using PairState = physics_detail::PairState;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics_detail::LayerFilter filter;
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<Collider*> colliders;  // registered while enabled; they unregister before they die
  std::vector<Rigidbody*> bodies;
  std::vector<WheelCollider*> wheels;
  // Waiting to be placed or made again at the next step or query, in the order they were queued.
  std::vector<Collider*> pendingColliders;
  std::vector<Rigidbody*> pendingBodies;
  std::vector<Rigidbody*> refitBodies;  // within one Update: parts moved on these bodies
  uint64_t nextSeq = 0;
  std::map<PairKey, PairState> current, previous;
  // The contact lists are rebuilt every step; their map nodes, contact buffers and the delivery
  // scratch below are kept for reuse so that a steady scene does not touch the heap.
  std::vector<std::map<PairKey, PairState>::node_type> spareNodes;
  int collectPass = 0;
  struct Event {
    int phase = 0;
    PairState state;
  };
  std::vector<Event> events;  // a dispatch uses a prefix; the rest wait with their buffers
  std::vector<WheelCollider*> wheelScratch;
  // Static objects code moved since the last Bullet step; they sleep again after it.
  std::vector<btCollisionObject*> wokenStatics;
  void PutStaticsToSleep() {
    for (btCollisionObject* o : wokenStatics) o->setActivationState(ISLAND_SLEEPING);
    wokenStatics.clear();
  }
  physics_detail::DeliverScratch deliverScratch;
  // Changes whenever Bullet's broadphase trees may have changed (objects added or removed, a leaf's
  // volume or tree changed, a Bullet step): the listed leaves hold while it stays.
  uint64_t treeRevision = 1;
  physics_detail::LeafLists leafLists;

  // The object's bounds in the broadphase, noting whether that changed its trees.
  void UpdateBounds(btCollisionObject* o) {
    auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    const btDbvtNode* leaf = proxy ? proxy->leaf : nullptr;
    const int stage = proxy ? proxy->stage : 0;
    const btDbvtVolume volume = leaf ? leaf->volume : btDbvtVolume();
    world.updateSingleAabb(o);
    // A leaf the update moved, made again or took out of the fixed tree.
    if (!proxy || proxy->leaf != leaf || stage == btDbvtBroadphase::STAGECOUNT ||
        !physics_detail::SameVolume(leaf->volume, volume))
      ++treeRevision;
  }
  int layersRevision = -1;

  void Recycle(std::map<PairKey, PairState>& pairs) {
    while (!pairs.empty()) spareNodes.push_back(pairs.extract(pairs.begin()));
  }

  // The pair's entry in `current`, from a spare node when one is left.
  std::pair<std::map<PairKey, PairState>::iterator, bool> Find(const PairKey& key) {
    auto it = current.find(key);
    if (it != current.end()) return {it, false};
    if (spareNodes.empty()) return {current.try_emplace(key).first, true};
    auto node = std::move(spareNodes.back());
    spareNodes.pop_back();
    node.key() = key;
    PairState& s = node.mapped();
    std::vector<ContactPoint> buffer = std::move(s.contactsForA);
    buffer.clear();
    s = PairState{};
    s.contactsForA = std::move(buffer);
    return {current.insert(std::move(node)).position, true};
  }

  Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(physics_detail::ToBt(gravity));
    // Bullet would refresh every object's bounds each step, and a static object whose bounds are
    // set leaves the broadphase's fixed tree for the moving one. Only active objects are refreshed:
    // static colliders sleep, and the sync refreshes the ones code moved.
    world.setForceUpdateAllAabbs(false);
    // Fewer passes than Bullet's 10: stacks of props, boxes on slopes and cars pushing each other
    // still settle (see solver_test.cpp), and the solver is a large part of a race's step.
    world.getSolverInfo().m_numIterations = physics_detail::kSolverIterations;
  }
};

}  // namespace engine
