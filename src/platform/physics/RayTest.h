#pragma once
// One ray through the world for every query path (Physics::Raycast, RaycastAll, wheels).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <vector>

#include "platform/physics/BulletConvert.h"

namespace engine {
class PhysicsWorld;
}

namespace engine::physics_detail {

// Whether a query with `layerMask` looks at the object behind `proxy` (triggers only if asked).
inline bool Accept(const btBroadphaseProxy* proxy, int32_t layerMask, bool triggers) {
  if ((proxy->m_collisionFilterGroup & layerMask) == 0) return false;
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return triggers || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
}

// The compound part a hit names, −1 for a plain shape.
inline int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

// The nearest hit for RayTest, with the part it hit. Shapes that go through Bullet's own casts use its
// GJK cast (the default sub-simplex cast is centimetres off on large shapes). `skip` is an object the
// ray passes through (a wheel's own body).
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, int32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != skip && Accept(proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    child = ChildIndex(r.m_localShapeInfo);
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int32_t mask;
  bool triggers;
  const btCollisionObject* skip = nullptr;
  int child = -1;
};

// Every hit for RayTest, each with the part it hit.
struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
  AllRays(const btVector3& from, const btVector3& to, int32_t mask, bool triggers)
      : AllHitsRayResultCallback(from, to), mask(mask), triggers(triggers) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    children.push_back(ChildIndex(r.m_localShapeInfo));
    return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int32_t mask;
  bool triggers;
  std::vector<int> children;
};

// Walks the broadphase along the segment (over the world's listed leaves when the segment is short,
// see BroadphaseLeaves.h) and offers `cb` each object it accepts (needsCollision):
// - a box, or a compound of a few boxes, is hit exactly (slab test); a ray that starts inside a box
//   hits it at the start on the nearest face when it heads deeper (as Bullet's cast does);
// - any other shape goes through Bullet's own test with `cb`'s flags; a convex shape the GJK cast
//   (kF_UseGjkConvexCastRaytest) missed is tried once more with the default cast, as the GJK cast
//   misses some thin shapes outright.
// Hits reach `cb` as Bullet would report them (world normals; a compound's part in m_triangleIndex).
void RayTest(PhysicsWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb);

// The exact entry of the segment from..to (both in the box's frame) into a box of half extents `half`:
// the fraction along the segment and the entered face's normal (from inside: 0 and the nearest face,
// when the segment heads away from that face). False when it misses or enters beyond `maxFraction`.
bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar maxFraction,
            btScalar& fraction, btVector3& normal);

}  // namespace engine::physics_detail

namespace engine::physics_detail {

// A box in the world: centre, axes (columns) and half extents.
struct WorldBox {
  btVector3 center;
  btMatrix3x3 axes;
  btVector3 half;
};

// The boxes an object is made of, when it is a box or a compound of a few boxes (child index in
// `child`, −1 for a plain box): false for any other shape, which Bullet's own tests then handle.
bool ObjectBoxes(const btCollisionObject& object, WorldBox* boxes, int* child, int& count);
constexpr int kMaxObjectBoxes = 8;

// First contact of box `a` moving by `move` with the still box `b` (separating axes over the motion,
// sharp corners): the fraction of the move, the normal from b towards a, and the point of b nearest
// to a's centre then. False when they never meet within the move, already overlap at its start or
// would meet only at its very end.
bool SweepBoxes(const WorldBox& a, const btVector3& move, const WorldBox& b, btScalar& fraction,
                btVector3& normal, btVector3& point);

// Whether two boxes overlap or touch.
bool BoxesOverlap(const WorldBox& a, const WorldBox& b);

}  // namespace engine::physics_detail
