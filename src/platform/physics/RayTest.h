#pragma once
// One ray through the world for every query path (Physics::Raycast, RaycastAll, wheels).
#include "platform/physics/BulletConvert.h"

namespace engine::physics_detail {

// Walks the broadphase along the segment and offers `cb` each object it accepts (needsCollision):
// - a box, or a compound of a few boxes, is hit exactly (slab test); a ray that starts inside a box
//   hits it at the start on the nearest face when it heads deeper (as Bullet's cast does);
// - any other shape goes through Bullet's own test with `cb`'s flags; a convex shape the GJK cast
//   (kF_UseGjkConvexCastRaytest) missed is tried once more with the default cast, as the GJK cast
//   misses some thin shapes outright.
// Hits reach `cb` as Bullet would report them (world normals; a compound's part in m_triangleIndex).
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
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
