#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BroadphaseLeaves.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayTest.h"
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

// Whether a box placed at the start of a sweep already overlaps an object (penetration or touch).
struct StartOverlap : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) overlaps = true;
    return 0;
  }
  bool overlaps = false;
};

// The objects whose bounds meet the start box and that the cast's filter lets through.
struct StartCandidates : btBroadphaseAabbCallback {
  StartCandidates(std::vector<const btCollisionObject*>& out, int32_t mask, bool triggers)
      : out(out), mask(mask), triggers(triggers) {
    out.clear();
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (Accept(proxy, mask, triggers))
      out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& out;
  int32_t mask;
  bool triggers;
};

// One hit of a sweep, in the order Bullet reported it.
struct SweepHit {
  const btCollisionObject* object;
  int child;
  btScalar fraction;
  btVector3 point, normal;
};

// Takes every hit rather than the closest: the closest hit under any narrower filter is then the first
// of the smallest fraction among those it lets through, as Bullet would have picked it (each object's
// time of impact does not depend on the others, and a later hit replaces an earlier one only when
// strictly nearer).
struct RecordSweep : btCollisionWorld::ConvexResultCallback {
  RecordSweep(std::vector<SweepHit>& hits, int32_t mask, bool triggers,
              const std::vector<const btCollisionObject*>& skip, const WorldBox& box, const btVector3& move)
      : hits(hits), mask(mask), triggers(triggers), skip(skip), box(box), move(move) {
    hits.clear();
  }
  // Boxes (nearly everything on a road) are swept exactly here, in the order Bullet offers them;
  // Bullet's own sweep runs only for other shapes.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (std::find(skip.begin(), skip.end(), object) != skip.end()) return false;
    if (!Accept(proxy, mask, triggers)) return false;
    WorldBox parts[kMaxObjectBoxes];
    int child[kMaxObjectBoxes];
    int count = 0;
    if (!ObjectBoxes(*object, parts, child, count)) return true;
    for (int i = 0; i < count; ++i) {
      btScalar fraction;
      btVector3 normal, point;
      if (SweepBoxes(box, move, parts[i], fraction, normal, point))
        hits.push_back({object, child[i], fraction, point, normal});
    }
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back(
        {r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo), r.m_hitFraction, r.m_hitPointLocal, normal});
    return m_closestHitFraction;  // stays 1, so every object's hit is offered
  }
  std::vector<SweepHit>& hits;
  int32_t mask;
  bool triggers;
  const std::vector<const btCollisionObject*>& skip;
  WorldBox box;
  btVector3 move;
};

// A car probes around it with a few boxes per frame, from the same start box in several directions
// and under several filters. Between two changes of the world (PhysicsWorld::queryEpoch) the start
// overlaps of one box and the hits of one sweep are the same for every such cast, so they are kept.
struct BoxKey {
  btVector3 half, center;
  btQuaternion turn;
  bool operator==(const BoxKey& o) const {
    return half == o.half && center == o.center && turn.x() == o.turn.x() && turn.y() == o.turn.y() &&
           turn.z() == o.turn.z() && turn.w() == o.turn.w();
  }
};

struct StartMemo {
  uint64_t epoch = 0;
  BoxKey box;
  std::vector<std::pair<const btCollisionObject*, bool>> tested;  // object, overlaps at the start
};

struct SweepMemo {
  uint64_t epoch = 0;
  BoxKey box;
  btVector3 to;
  int32_t mask = 0;
  bool triggers = false;
  std::vector<SweepHit> hits;
};

bool Within(int32_t narrow, int32_t wide) { return (narrow & ~wide) == 0; }

struct CastMemos {
  static constexpr int kSlots = 4;
  StartMemo starts[kSlots];
  SweepMemo sweeps[kSlots];
  int nextStart = 0, nextSweep = 0;
  std::vector<const btCollisionObject*> candidates, overlapping;
};

CastMemos& Memos() {
  static CastMemos memos;  // casts are never nested
  return memos;
}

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
  ClosestRay ray(from, to, layerMask, WantTriggers(triggers));
  RayTest(w, from, to, ray);
  if (!ray.hasHit()) return false;
  Fill(hit, ray.m_collisionObject, ray.child, ray.m_hitPointWorld, ray.m_hitNormalWorld,
       static_cast<float>(ray.m_closestHitFraction) * length);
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
  AllRays rays(from, to, layerMask, WantTriggers(triggers));
  RayTest(w, from, to, rays);
  for (int i = 0; i < rays.m_collisionObjects.size(); ++i) {
    const int child = i < static_cast<int>(rays.children.size()) ? rays.children[i] : -1;
    RaycastHit hit;
    Fill(hit, rays.m_collisionObjects[i], child, rays.m_hitPointWorld[i], rays.m_hitNormalWorld[i],
         static_cast<float>(rays.m_hitFractions[i]) * length);
    out.push_back(hit);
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
  const uint64_t epoch = w.queryEpoch();
  const bool wantTriggers = WantTriggers(triggers);
  btBoxShape box(btVector3(std::max(1e-4f, std::abs(halfExtents.x)), std::max(1e-4f, std::abs(halfExtents.y)),
                           std::max(1e-4f, std::abs(halfExtents.z))));
  const btTransform from(ToBt(orientation), ToBt(center));
  const btTransform to(ToBt(orientation), ToBt(center + dir * length));
  const BoxKey key{box.getHalfExtentsWithMargin(), from.getOrigin(), from.getRotation()};
  CastMemos& memos = Memos();
  // A car's probes around it share one list of the broadphase's leaves there.
  btVector3 sweepLo, sweepHi, castMin, castMax;
  SweepBounds(box, from, to, sweepLo, sweepHi, castMin, castMax);
  const std::vector<Leaf>* leaves = w.LeavesAround(sweepLo, sweepHi);

  // What the box overlaps where it starts is no hit (Bullet reports some of those at distance 0).
  StartMemo* start = nullptr;
  for (StartMemo& m : memos.starts)
    if (m.epoch == epoch && m.box == key) start = &m;
  if (!start) {
    start = &memos.starts[memos.nextStart];
    memos.nextStart = (memos.nextStart + 1) % CastMemos::kSlots;
    start->epoch = epoch;
    start->box = key;
    start->tested.clear();
  }
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(from);
  btVector3 lo, hi;
  box.getAabb(from, lo, hi);
  StartCandidates found(memos.candidates, layerMask, wantTriggers);
  if (leaves) {
    const btDbvtVolume startBounds = btDbvtVolume::FromMM(lo, hi);
    for (const Leaf& leaf : *leaves)
      if (Intersect(leaf.volume, startBounds)) found.process(leaf.proxy);
  } else {
    w.bulletWorld()->getBroadphase()->aabbTest(lo, hi, found);
  }
  memos.overlapping.clear();
  for (const btCollisionObject* o : memos.candidates) {
    auto it =
        std::find_if(start->tested.begin(), start->tested.end(), [o](const auto& t) { return t.first == o; });
    if (it == start->tested.end()) {
      WorldBox parts[kMaxObjectBoxes];
      int child[kMaxObjectBoxes];
      int count = 0;
      bool overlaps = false;
      if (ObjectBoxes(*o, parts, child, count)) {
        const WorldBox probeBox{from.getOrigin(), from.getBasis(), box.getHalfExtentsWithMargin()};
        for (int i = 0; i < count && !overlaps; ++i) overlaps = BoxesOverlap(probeBox, parts[i]);
      } else {
        StartOverlap test;
        w.bulletWorld()->contactPairTest(&probe, const_cast<btCollisionObject*>(o), test);
        overlaps = test.overlaps;
      }
      start->tested.emplace_back(o, overlaps);
      it = start->tested.end() - 1;
    }
    if (it->second) memos.overlapping.push_back(o);
  }

  // A sweep of the same box to the same place under a wider filter already holds this one's hits.
  SweepMemo* sweep = nullptr;
  for (SweepMemo& m : memos.sweeps)
    if (m.epoch == epoch && m.box == key && m.to == to.getOrigin() && Within(layerMask, m.mask) &&
        (m.triggers || !wantTriggers))
      sweep = &m;
  if (!sweep) {
    sweep = &memos.sweeps[memos.nextSweep];
    memos.nextSweep = (memos.nextSweep + 1) % CastMemos::kSlots;
    sweep->epoch = epoch;
    sweep->box = key;
    sweep->to = to.getOrigin();
    sweep->mask = layerMask;
    sweep->triggers = wantTriggers;
    const WorldBox swept{from.getOrigin(), from.getBasis(), box.getHalfExtentsWithMargin()};
    RecordSweep cb(sweep->hits, layerMask, wantTriggers, memos.overlapping, swept,
                   to.getOrigin() - from.getOrigin());
    if (leaves)
      SweepLeaves(*leaves, box, from, to, castMin, castMax, cb, 0.0f);
    else
      w.bulletWorld()->convexSweepTest(&box, from, to, cb, 0.0f);
  }
  const SweepHit* best = nullptr;
  for (const SweepHit& h : sweep->hits) {
    if (best && !(h.fraction < best->fraction)) continue;
    if (!Accept(h.object->getBroadphaseHandle(), layerMask, wantTriggers)) continue;
    if (std::find(memos.overlapping.begin(), memos.overlapping.end(), h.object) != memos.overlapping.end())
      continue;
    best = &h;
  }
  if (!best) return false;
  Fill(hit, best->object, best->child, best->point, best->normal,
       static_cast<float>(best->fraction) * length);
  return true;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsLayers::Instance().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return PhysicsLayers::Instance().GetIgnoreLayerCollision(a, b);
}

}  // namespace engine
