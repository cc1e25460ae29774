#include "platform/physics/BroadphaseLeaves.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransformUtil.h>

namespace engine::physics_detail {

namespace {

struct Collect : btDbvt::ICollide {
  explicit Collect(std::vector<Leaf>& out) : out(out) {}
  void Process(const btDbvtNode* leaf) override {
    out.push_back({static_cast<btBroadphaseProxy*>(leaf->data), leaf->volume});
  }
  std::vector<Leaf>& out;
};

// A margin between a query's box and its region's edge, far above the rounding of the walks' tests.
constexpr btScalar kInside = 0.5f;
// How far outside a segment's box a leaf must lie to be left out without the walk's test.
constexpr btScalar kOutside = 0.05f;

bool Holds(const btVector3& lo, const btVector3& hi, const btVector3& qlo, const btVector3& qhi) {
  for (int i = 0; i < 3; ++i)
    if (qlo[i] - kInside < lo[i] || qhi[i] + kInside > hi[i]) return false;
  return true;
}

}  // namespace

const std::vector<Leaf>* LeafLists::Around(const btDbvtBroadphase& broadphase, uint64_t revision,
                                           const btVector3& lo, const btVector3& hi) {
  const btVector3 most(kMaxListedAcross, kMaxListedUp, kMaxListedAlong);
  for (int i = 0; i < 3; ++i)
    if (!(hi[i] - lo[i] <= most[i])) return nullptr;  // NaN too
  for (Region& r : regions_)
    if (r.revision == revision && Holds(r.lo, r.hi, lo, hi)) return &r.leaves;
  Region& r = regions_[next_];
  next_ = (next_ + 1) % kRegions;
  const btVector3 grow(kGrowAcross, kGrowUp, kGrowAlong);
  r.revision = revision;
  r.lo = lo - grow;
  r.hi = hi + grow;
  r.leaves.clear();
  Collect collect(r.leaves);
  const btDbvtVolume volume = btDbvtVolume::FromMM(r.lo, r.hi);
  // The walks' order: the moving tree, then the fixed one.
  for (const btDbvt& tree : broadphase.m_sets) tree.collideTV(tree.m_root, volume, collect);
  return &r.leaves;
}

void AimRay(btBroadphaseRayCallback& cb, const btVector3& from, const btVector3& to) {
  btVector3 dir = to - from;
  dir.normalize();
  for (int i = 0; i < 3; ++i) {
    cb.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0 ? 1 : 0;
  }
  cb.m_lambda_max = dir.dot(to - from);
}

void WalkRay(const std::vector<Leaf>& leaves, const btVector3& from, const btVector3& to,
             btBroadphaseRayCallback& cb, const btVector3& aabbMin, const btVector3& aabbMax) {
  // A leaf the segment's box (with the cast's box) misses by more than kOutside cannot pass the
  // walk's test, whose rounding is far smaller: it is left out before the test. A NaN leaves nothing out.
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  lo += aabbMin - btVector3(kOutside, kOutside, kOutside);
  hi += aabbMax + btVector3(kOutside, kOutside, kOutside);
  for (const Leaf& leaf : leaves) {
    const btVector3& mins = leaf.volume.Mins();
    const btVector3& maxs = leaf.volume.Maxs();
    if (mins.x() > hi.x() || maxs.x() < lo.x() || mins.y() > hi.y() || maxs.y() < lo.y() ||
        mins.z() > hi.z() || maxs.z() < lo.z())
      continue;
    // The same test on the same numbers as the tree walk's for the leaf's node.
    const btVector3 bounds[2] = {leaf.volume.Mins() - aabbMax, leaf.volume.Maxs() - aabbMin};
    btScalar tmin = 1;
    if (btRayAabb2(from, cb.m_rayDirectionInverse, cb.m_signs, bounds, tmin, 0, cb.m_lambda_max))
      cb.process(leaf.proxy);
  }
}

void SweepBounds(const btConvexShape& shape, const btTransform& from, const btTransform& to, btVector3& lo,
                 btVector3& hi, btVector3& castMin, btVector3& castMax) {
  // As convexSweepTest bounds the cast: its box at the start rotation, widened for the turn. Unturned
  // at both ends (every probe of the game) that comes to exactly the shape's own box: the turn is
  // exactly zero, and Bullet's widening adds zeros.
  const btMatrix3x3& unturned = btMatrix3x3::getIdentity();
  if (from.getBasis() == unturned && to.getBasis() == unturned) {
    shape.getAabb(btTransform::getIdentity(), castMin, castMax);
  } else {
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1.0f, castMin, castMax);
  }
  lo = from.getOrigin();
  lo.setMin(to.getOrigin());
  hi = from.getOrigin();
  hi.setMax(to.getOrigin());
  lo += castMin;
  hi += castMax;
}

namespace {

// What convexSweepTest's own broadphase callback does with each leaf it is offered.
struct SweepWalk : btBroadphaseRayCallback {
  SweepWalk(const btConvexShape& shape, const btTransform& from, const btTransform& to,
            btCollisionWorld::ConvexResultCallback& cb, btScalar allowedPenetration)
      : shape(shape), from(from), to(to), cb(cb), allowedPenetration(allowedPenetration) {
    const btVector3 move = to.getOrigin() - from.getOrigin();
    const btVector3 dir = move.fuzzyZero() ? btVector3(0, 0, 0) : move.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
    }
    m_lambda_max = dir.dot(move);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (cb.needsCollision(object->getBroadphaseHandle()))
      btCollisionWorld::objectQuerySingle(&shape, from, to, object, object->getCollisionShape(),
                                          object->getWorldTransform(), cb, allowedPenetration);
    return true;
  }
  const btConvexShape& shape;
  const btTransform& from;
  const btTransform& to;
  btCollisionWorld::ConvexResultCallback& cb;
  btScalar allowedPenetration;
};

}  // namespace

void SweepLeaves(const std::vector<Leaf>& leaves, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, const btVector3& castMin, const btVector3& castMax,
                 btCollisionWorld::ConvexResultCallback& cb, btScalar allowedPenetration) {
  SweepWalk walk(shape, from, to, cb, allowedPenetration);
  WalkRay(leaves, from.getOrigin(), to.getOrigin(), walk, castMin, castMax);
}

}  // namespace engine::physics_detail
