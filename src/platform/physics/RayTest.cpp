/*
 * Finds where a ray first meets the world's objects, and where two turned boxes meet or overlap.
 * RayTest sends each object near the ray to a Walk, which solves boxes and small compounds of
 * boxes exactly with RayBox and leaves other shapes to Bullet's rayTestSingle. Hits go to the
 * caller's callback, whose closest fraction is read again for each box, so a near hit cuts off the
 * later ones. ObjectBoxes turns an object into world-space boxes, the form SweepBoxes and
 * BoxesOverlap take; both of those test the separating axes that Axes lists.
 */
#include "platform/physics/RayTest.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/BroadphaseLeaves.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::physics_detail {

namespace {

// Larger compounds go through Bullet's own test, which culls their parts with the shape's tree.
constexpr int kMaxExactParts = 8;

bool AllBoxes(const btCompoundShape& compound) {
  const int n = compound.getNumChildShapes();
  // An empty compound is refused too, so that callers never take it for a shape made of boxes.
  if (n == 0 || n > kMaxExactParts) return false;
  for (int i = 0; i < n; ++i)
    if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  return true;
}

// Sees which objects Bullet's own test found a hit on, so a miss can be cast again.
struct Counting : btCollisionWorld::RayResultCallback {
  explicit Counting(btCollisionWorld::RayResultCallback& inner) : inner(inner) {
    m_closestHitFraction = inner.m_closestHitFraction;
    m_collisionFilterGroup = inner.m_collisionFilterGroup;
    m_collisionFilterMask = inner.m_collisionFilterMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return inner.needsCollision(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ++hits;
    const btScalar out = inner.addSingleResult(r, normalInWorldSpace);
    // Bullet reads the fraction from the callback it was handed, so the inner one's new limit is
    // copied back to cut off the object's remaining parts.
    m_closestHitFraction = inner.m_closestHitFraction;
    return out;
  }
  btCollisionWorld::RayResultCallback& inner;
  int hits = 0;
};

// Holds the caller's callback by reference, so it must not outlive the cast.
struct Walk : btBroadphaseRayCallback {
  Walk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
      : from(from), to(to), cb(cb) {
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    // Bullet's tree walk reads the inverse direction, signs and length from the base class, so the
    // ray must be aimed before the broadphase gets this object.
    AimRay(*this, from, to);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == btScalar(0)) return false;  // nothing can come nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      Box(object, static_cast<const btBoxShape*>(shape), pose, nullptr);
    } else if (shape->isCompound() && AllBoxes(*static_cast<const btCompoundShape*>(shape))) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btCollisionWorld::LocalShapeInfo part;
        // The same layout Bullet's compound test reports: the child's index travels in
        // m_triangleIndex and the shape part is -1. The struct lives on the stack, so a callback
        // must copy the index, not keep the pointer.
        part.m_shapePart = -1;
        part.m_triangleIndex = i;
        Box(object, static_cast<const btBoxShape*>(compound->getChildShape(i)),
            pose * compound->getChildTransform(i), &part);
      }
    } else {
      Counting counting(cb);
      btCollisionWorld::rayTestSingle(fromT, toT, object, shape, pose, counting);
      const bool gjk = (cb.m_flags & btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest) != 0;
      if (counting.hits == 0 && gjk && !shape->isConcave()) {
        const unsigned int flags = cb.m_flags;
        cb.m_flags = flags & ~btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btCollisionWorld::rayTestSingle(fromT, toT, object, shape, pose, cb);
        cb.m_flags = flags;
      }
    }
    return true;
  }

  void Box(btCollisionObject* object, const btBoxShape* box, const btTransform& pose,
           btCollisionWorld::LocalShapeInfo* part) {
    btScalar fraction;
    btVector3 normal;
    // The ray is moved into the box's frame instead of turning the box. The pose is rigid, so the
    // fraction found there holds in the world as well; only the normal has to be turned back.
    if (!RayBox(pose.invXform(from), pose.invXform(to), box->getHalfExtentsWithMargin(),
                cb.m_closestHitFraction, fraction, normal))
      return;
    btCollisionWorld::LocalRayResult r(object, part, pose.getBasis() * normal, fraction);
    cb.addSingleResult(r, true);
  }

  btVector3 from, to;
  btTransform fromT, toT;
  btCollisionWorld::RayResultCallback& cb;
};

}  // namespace

// Slab test in the box's own frame: the ray is inside the box between the last slab it enters and
// the first it leaves. From (0,5,0) to (0,-5,0) with half extents of 1, y gives 0.6 and 0.4,
// swapped to enter 0.4 and leave 0.6; the ray heads down, so the normal is +y.
bool RayBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar maxFraction,
            btScalar& fraction, btVector3& normal) {
  const btVector3 d = to - from;
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, and the ray is either between them
    // all along or misses. A ray of no length skips all three axes, leaves axis at -1 and reports
    // no hit.
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    btScalar t0 = (-half[i] - from[i]) * inv, t1 = (half[i] - from[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    if (t1 < leave) leave = t1;
    if (enter > leave) return false;
  }
  if (axis < 0 || enter > 1 || leave < 0) return false;
  normal.setZero();
  if (enter < 0) {
    // Starting inside: a hit at the start on the nearest face when the ray heads deeper, as Bullet's
    // cast reports a start within a box's margin (a ray from just below a road's top still finds it).
    int face = 0;
    btScalar depth = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
      const btScalar left = half[i] - std::abs(from[i]);
      if (left < depth) {
        depth = left;
        face = i;
      }
    }
    const btScalar out = from[face] >= 0 ? btScalar(1) : btScalar(-1);
    // Heading out through the nearest face, or along it, is no hit. With half extents of 1, a
    // start at y = 0.9 is 0.1 deep: going down it hits at fraction 0 with normal +y, going up it
    // reports nothing.
    if (!(d[face] * out < 0) || !(btScalar(0) < maxFraction)) return false;
    fraction = 0;
    normal[face] = out;
    return true;
  }
  // Strict, so a hit exactly as far as the present closest one is dropped and the first reported
  // stays.
  if (!(enter < maxFraction)) return false;
  fraction = enter;
  normal[axis] = d[axis] > 0 ? btScalar(-1) : btScalar(1);
  return true;
}

// Both arrays need room for kMaxObjectBoxes entries. On false, count is 0 and the object needs
// another test; child is -1 for a plain box, otherwise the index in the compound.
bool ObjectBoxes(const btCollisionObject& object, WorldBox* boxes, int* child, int& count) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  count = 0;
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    boxes[0] = {pose.getOrigin(), pose.getBasis(),
                static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()};
    child[0] = -1;
    count = 1;
    return true;
  }
  if (!shape->isCompound()) return false;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  if (!AllBoxes(*compound) || compound->getNumChildShapes() > kMaxObjectBoxes) return false;
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btTransform at = pose * compound->getChildTransform(i);
    boxes[i] = {at.getOrigin(), at.getBasis(),
                static_cast<const btBoxShape*>(compound->getChildShape(i))->getHalfExtentsWithMargin()};
    child[i] = i;
  }
  count = compound->getNumChildShapes();
  return true;
}

namespace {

// The separating axes of two boxes: their six face normals and the nine edge crosses (parallel edges
// give none). Returns how many were written. Two unturned boxes (a road's blocks and walls under a
// car's unturned probes) need only the first three: the others come out exactly as those or their
// negatives, which give the tests below the very same numbers, later, so they never change a result.
int Axes(const WorldBox& a, const WorldBox& b, btVector3* out) {
  int n = 0;
  for (int i = 0; i < 3; ++i) out[n++] = a.axes.getColumn(i);
  const btMatrix3x3& unturned = btMatrix3x3::getIdentity();
  if (a.axes == unturned && b.axes == unturned) return n;
  for (int i = 0; i < 3; ++i) out[n++] = b.axes.getColumn(i);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const btVector3 c = a.axes.getColumn(i).cross(b.axes.getColumn(j));
      // The cross of two unit edges is as long as the sine of their angle, so edges within about
      // 0.0001 radians count as parallel; normalizing a near-zero vector would give a meaningless
      // axis.
      if (c.length2() > btScalar(1e-8)) out[n++] = c.normalized();
    }
  return n;
}

// Half the length of the box's shadow on a unit axis. A cube of half extent 1 turned 45 degrees
// about y reaches about 1.414 along x.
btScalar Reach(const WorldBox& box, const btVector3& axis) {
  return box.half.x() * std::abs(box.axes.getColumn(0).dot(axis)) +
         box.half.y() * std::abs(box.axes.getColumn(1).dot(axis)) +
         box.half.z() * std::abs(box.axes.getColumn(2).dot(axis));
}

}  // namespace

// Moves a by move against a resting b. On each axis they overlap while the centre distance s + v *
// t stays within r, the sum of both reaches. With half extents of 1, a at x = 5 and a move of -10,
// r is 2 and the times are 0.3 and 0.7: they meet at 0.3 with normal +x.
bool SweepBoxes(const WorldBox& a, const btVector3& move, const WorldBox& b, btScalar& fraction,
                btVector3& normal, btVector3& point) {
  btVector3 axes[15];
  const int n = Axes(a, b, axes);
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  btVector3 enterAxis(0, 0, 0);
  const btVector3 gap = a.center - b.center;
  for (int k = 0; k < n; ++k) {
    const btVector3& axis = axes[k];
    const btScalar r = Reach(a, axis) + Reach(b, axis);
    const btScalar s = gap.dot(axis), v = move.dot(axis);
    if (std::abs(v) < btScalar(1e-12)) {
      if (std::abs(s) > r) return false;
      continue;
    }
    btScalar t0 = (-r - s) / v, t1 = (r - s) / v;
    if (t0 > t1) std::swap(t0, t1);
    // Strict, so the earliest of equal axes gives the normal; the shortened list in Axes relies on
    // this.
    if (t0 > enter) {
      enter = t0;
      // Points from b towards a where they meet.
      enterAxis = s + v * t0 >= 0 ? axis : -axis;
    }
    if (t1 < leave) leave = t1;
    if (enter > leave) return false;
  }
  // Boxes already overlapping at the start have a negative enter and give no hit here, and neither
  // does a zero move, which sets no axis. BoxesOverlap answers for the start pose.
  if (enter < 0 || !(enter < 1) || enterAxis.isZero()) return false;
  fraction = enter;
  normal = enterAxis;
  // b's point nearest to a's centre at the contact.
  const btVector3 local = (a.center + move * enter - b.center) * b.axes;  // into b's axes
  const btVector3 clamped(std::clamp(local.x(), -b.half.x(), b.half.x()),
                          std::clamp(local.y(), -b.half.y(), b.half.y()),
                          std::clamp(local.z(), -b.half.z(), b.half.z()));
  point = b.center + b.axes * clamped;
  return true;
}

// One axis with a gap proves the boxes apart. Boxes that just touch count as overlapping, since
// only a distance beyond both reaches separates them.
bool BoxesOverlap(const WorldBox& a, const WorldBox& b) {
  btVector3 axes[15];
  const int n = Axes(a, b, axes);
  const btVector3 gap = a.center - b.center;
  for (int k = 0; k < n; ++k)
    if (std::abs(gap.dot(axes[k])) > Reach(a, axes[k]) + Reach(b, axes[k])) return false;
  return true;
}

void RayTest(PhysicsWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
  // Both branches below drive this same walk, so the choice of leaf list or Bullet's tree changes
  // only how candidates are found, not how they are tested.
  Walk walk(from, to, cb);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const btVector3 none(0, 0, 0);  // a ray: the walk widens the nodes by nothing
  if (const std::vector<Leaf>* leaves = world.LeavesAround(lo, hi))
    WalkRay(*leaves, from, to, walk, none, none);
  else
    world.bulletWorld()->getBroadphase()->rayTest(from, to, walk, none, none);
}

}  // namespace engine::physics_detail
