#pragma once
// The broadphase's leaves around a box, listed once and walked by many queries.
//
// Bullet's tree walks (btDbvtBroadphase::rayTest for rays and sweeps, aabbTest for boxes) go through
// the moving tree and then the fixed one, each depth first with a node's second child taken first,
// and test every node's volume the same way as its leaves'. A node's volume holds its children's,
// and those tests can only pass on a larger volume, so a leaf a query meets lies in a region whose
// leaves were listed by the same walk, and the query's leaves come out of that list in the very order
// Bullet would offer them. Walking a listed region with the walks' own tests therefore gives each
// query exactly the leaves, and the order, of Bullet's walk (which decides between equally near hits),
// at the cost of one test per listed leaf instead of a walk through both trees.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

struct Leaf {
  btBroadphaseProxy* proxy;
  btDbvtVolume volume;
};

inline bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) {
  return a.Mins() == b.Mins() && a.Maxs() == b.Maxs();
}

// Lists for a few regions, kept while the trees stay as they were listed from (the caller's revision
// of them).
class LeafLists {
 public:
  // The leaves of a listed region that holds [lo, hi], listed now (from a region grown around the box)
  // when none does. Null for a box too large to list, which goes through Bullet's walk instead.
  const std::vector<Leaf>* Around(const btDbvtBroadphase& broadphase, uint64_t revision, const btVector3& lo,
                                  const btVector3& hi);

  // Around each box a region this much wider on every side is listed, so that it holds the other
  // probes of a car and its wheels' rays (the road runs along z: across it and up there is little to
  // list); a box larger than kMaxListedAcross, kMaxListedUp or kMaxListedAlong is not listed (a
  // ray down onto the road from high above is).
  static constexpr btScalar kGrowAcross = 24;
  static constexpr btScalar kGrowUp = 16;
  static constexpr btScalar kGrowAlong = 16;
  static constexpr btScalar kMaxListedAcross = 80;
  static constexpr btScalar kMaxListedUp = 240;
  static constexpr btScalar kMaxListedAlong = 80;

 private:
  struct Region {
    uint64_t revision = 0;
    btVector3 lo, hi;
    std::vector<Leaf> leaves;
  };
  static constexpr int kRegions = 8;
  Region regions_[kRegions];
  int next_ = 0;
};

// Points a broadphase walk's callback along the segment from..to (the direction's inverse and signs,
// the segment's length), as a ray's walk needs it.
void AimRay(btBroadphaseRayCallback& cb, const btVector3& from, const btVector3& to);

// What btDbvtBroadphase::rayTest would hand `cb` for the segment from..to with the cast's box
// [aabbMin, aabbMax] around it (zero for a ray), walked over `leaves` instead: every leaf the walk's
// test passes, in the walk's order, to cb.process. `cb` is aimed at from..to (AimRay).
void WalkRay(const std::vector<Leaf>& leaves, const btVector3& from, const btVector3& to,
             btBroadphaseRayCallback& cb, const btVector3& aabbMin, const btVector3& aabbMax);

// The bounds btCollisionWorld::convexSweepTest walks the broadphase with: the cast shape's box around
// its origin (castMin, castMax), and the region [lo, hi] that box covers along the segment.
void SweepBounds(const btConvexShape& shape, const btTransform& from, const btTransform& to, btVector3& lo,
                 btVector3& hi, btVector3& castMin, btVector3& castMax);

// btCollisionWorld::convexSweepTest over `leaves` (which must hold the sweep's region), with the cast
// box from SweepBounds: the same leaves in the same order, the same per-object test and callbacks.
void SweepLeaves(const std::vector<Leaf>& leaves, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, const btVector3& castMin, const btVector3& castMax,
                 btCollisionWorld::ConvexResultCallback& cb, btScalar allowedPenetration);

}  // namespace engine::physics_detail
