#include "platform/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
using namespace physics_detail;

namespace {
bool g_queriesHitTriggers = true;
// Bullet needs a finite segment.
constexpr float kFarAway = 1.0e5f;

bool WantTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && g_queriesHitTriggers);
}

bool Accept(const btBroadphaseProxy* proxy, int32_t layerMask, bool triggers) {
  if ((proxy->m_collisionFilterGroup & layerMask) == 0) return false;
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return triggers || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
}

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Rays use Bullet's GJK cast first: the default sub-simplex cast is centimetres off on large boxes.
// The GJK cast in turn now and then misses long thin boxes outright, so whatever it misses is cast
// again the default way.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, int32_t mask, bool triggers, bool gjk = true)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {
    if (gjk) m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    child = ChildIndex(r.m_localShapeInfo);
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int32_t mask;
  bool triggers;
  int child = -1;
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
  AllRays(const btVector3& from, const btVector3& to, int32_t mask, bool triggers, bool gjk = true)
      : AllHitsRayResultCallback(from, to), mask(mask), triggers(triggers) {
    if (gjk) m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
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

// What a shape placed at the start of a sweep already overlaps (penetration or touch).
struct StartOverlaps : btCollisionWorld::ContactResultCallback {
  StartOverlaps(const btCollisionObject* probe, std::vector<const btCollisionObject*>& objects)
      : probe(probe), objects(objects) {
    objects.clear();
  }
  // Every object, whatever its layer: the sweep's own mask decides later.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() <= 0) {
      const btCollisionObject* other =
          a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
      if (std::find(objects.begin(), objects.end(), other) == objects.end()) objects.push_back(other);
    }
    return 0;
  }
  const btCollisionObject* probe;
  std::vector<const btCollisionObject*>& objects;  // few, so a plain list
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, int32_t mask, bool triggers,
               const std::vector<const btCollisionObject*>* skip)
      : ClosestConvexResultCallback(from, to), mask(mask), triggers(triggers), skip(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (skip && std::find(skip->begin(), skip->end(),
                          static_cast<const btCollisionObject*>(proxy->m_clientObject)) != skip->end())
      return false;
    return Accept(proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    child = ChildIndex(r.m_localShapeInfo);
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int32_t mask;
  bool triggers;
  const std::vector<const btCollisionObject*>* skip;
  int child = -1;
};

void Fill(RaycastHit& hit, const btCollisionObject* obj, int child, const btVector3& point,
          const btVector3& normal, float distance) {
  hit = RaycastHit{};
  hit.point = FromBt(point);
  hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
  hit.distance = distance;
  hit.collider = PhysicsWorld::Instance().ColliderOf(obj, child);
  if (hit.collider) {
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
  }
  if (obj->getCollisionShape() && obj->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
    hit.triangleIndex = child;
}

bool Segment(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& dir,
             float& length) {
  const float m = direction.magnitude();
  if (!(m > 1e-8f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
  dir = direction * (1.0f / m);
  length = std::min(maxDistance, kFarAway);
  return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
}
}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Instance().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Instance().SetGravity(g); }
bool Physics::queriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction triggers) {
  Vector3 dir;
  float length = 0;
  if (!Segment(origin, direction, maxDistance, dir, length)) return false;
  PhysicsWorld& w = PhysicsWorld::Instance();
  w.SyncForQuery();
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  ClosestRay gjk(from, to, layerMask, WantTriggers(triggers));
  w.bulletWorld()->rayTest(from, to, gjk);
  ClosestRay plain(from, to, layerMask, WantTriggers(triggers), false);
  const ClosestRay* cb = &gjk;
  if (!gjk.hasHit()) {
    w.bulletWorld()->rayTest(from, to, plain);
    cb = &plain;
  }
  if (!cb->hasHit()) return false;
  Fill(hit, cb->m_collisionObject, cb->child, cb->m_hitPointWorld, cb->m_hitNormalWorld,
       static_cast<float>(cb->m_closestHitFraction) * length);
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  Vector3 dir;
  float length = 0;
  if (!Segment(origin, direction, maxDistance, dir, length)) return out;
  PhysicsWorld& w = PhysicsWorld::Instance();
  w.SyncForQuery();
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  AllRays cb(from, to, layerMask, WantTriggers(triggers));
  w.bulletWorld()->rayTest(from, to, cb);
  AllRays fallback(from, to, layerMask, WantTriggers(triggers), false);
  w.bulletWorld()->rayTest(from, to, fallback);
  std::set<std::pair<const btCollisionObject*, int>> seen;
  for (const AllRays* rays : {&cb, &fallback}) {
    for (int i = 0; i < rays->m_collisionObjects.size(); ++i) {
      const int child = i < static_cast<int>(rays->children.size()) ? rays->children[i] : -1;
      if (!seen.insert({rays->m_collisionObjects[i], child}).second) continue;  // the GJK hit is kept
      RaycastHit hit;
      Fill(hit, rays->m_collisionObjects[i], child, rays->m_hitPointWorld[i], rays->m_hitNormalWorld[i],
           static_cast<float>(rays->m_hitFractions[i]) * length);
      out.push_back(hit);
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
  Vector3 dir;
  float length = 0;
  if (!Segment(center, direction, maxDistance, dir, length)) return false;
  PhysicsWorld& w = PhysicsWorld::Instance();
  w.SyncForQuery();
  btBoxShape box(btVector3(std::max(1e-4f, std::abs(halfExtents.x)), std::max(1e-4f, std::abs(halfExtents.y)),
                           std::max(1e-4f, std::abs(halfExtents.z))));
  const btTransform from(ToBt(orientation), ToBt(center));
  const btTransform to(ToBt(orientation), ToBt(center + dir * length));
  // What the box overlaps where it starts is no hit (Bullet reports some of those at distance 0).
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(from);
  // Casts are never nested: one list's storage serves them all.
  thread_local std::vector<const btCollisionObject*> startObjects;
  StartOverlaps overlaps(&probe, startObjects);
  w.bulletWorld()->contactTest(&probe, overlaps);
  ClosestSweep cb(from.getOrigin(), to.getOrigin(), layerMask, WantTriggers(triggers), &overlaps.objects);
  w.bulletWorld()->convexSweepTest(&box, from, to, cb, 0.0f);
  if (!cb.hasHit()) return false;
  Fill(hit, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
       static_cast<float>(cb.m_closestHitFraction) * length);
  return true;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsLayers::Instance().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return PhysicsLayers::Instance().GetIgnoreLayerCollision(a, b);
}

}  // namespace engine
