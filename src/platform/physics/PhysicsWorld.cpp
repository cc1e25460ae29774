#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace engine {
using namespace physics_detail;

namespace {

bool StaticOrKinematic(const btCollisionObject* o) { return o->isStaticOrKinematicObject(); }
bool IsTriggerObject(const btCollisionObject* o) {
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

// A contact point closer than this counts as touching (Bullet keeps points a little longer).
constexpr btScalar kTouchDistance = 0.005f;

struct ObjRef {
  Handle<Collider> single;
  Rigidbody* body = nullptr;
  std::vector<Handle<Collider>> children;  // compound child index -> collider
};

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

Vector3 ColliderWorldCenter(Collider* c, const Vector3& center) {
  return c->transform()->TransformPoint(center);
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<Collider*> colliders;  // registered while enabled; they unregister before they die
  std::vector<Rigidbody*> bodies;
  std::vector<WheelCollider*> wheels;
  std::unordered_map<const btCollisionObject*, ObjRef> refs;
  std::vector<std::unordered_map<const btCollisionObject*, ObjRef>::node_type> spareRefs;  // see RecycleRefs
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
  DeliverScratch deliverScratch;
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

  // The world is rebuilt whenever a collider comes or goes; the lookup's nodes are kept for that.
  void RecycleRefs() {
    while (!refs.empty()) spareRefs.push_back(refs.extract(refs.begin()));
  }
  ObjRef& Ref(const btCollisionObject* key) {
    auto it = refs.find(key);
    if (it != refs.end()) return it->second;
    if (spareRefs.empty()) return refs[key];
    auto node = std::move(spareRefs.back());
    spareRefs.pop_back();
    node.key() = key;
    ObjRef& r = node.mapped();
    r.single = Handle<Collider>();
    r.body = nullptr;
    r.children.clear();
    return refs.insert(std::move(node)).position->second;
  }

  Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
  }
};

PhysicsWorld& PhysicsWorld::Instance() {
  // Never freed: components may unregister from static destructors at exit.
  static PhysicsWorld* world = [] {
    auto* w = new PhysicsWorld();
    Engine::AddFrameCallback(FramePhase::PhysicsStep, 0, [w](float dt) { w->Step(dt); });
    Engine::AddFrameCallback(FramePhase::ContactDispatch, 0, [w](float) { w->DispatchContacts(); });
    Engine::AddResetListener([w] { w->Clear(); });
    return w;
  }();
  return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() { return &impl_->world; }
Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  dirty_ = true;
}

void PhysicsWorld::Add(Collider* c) {
  if (std::find(impl_->colliders.begin(), impl_->colliders.end(), c) == impl_->colliders.end())
    impl_->colliders.push_back(c);
  dirty_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
  auto& list = impl_->colliders;
  auto it = std::find(list.begin(), list.end(), c);
  if (it == list.end()) return;
  list.erase(it);
  if (c->object_) {
    impl_->refs.erase(c->object_.get());
    impl_->world.removeCollisionObject(c->object_.get());
    c->object_.reset();
  }
  if (c->body_ && c->shape_) {
    // The compound must not point at a shape that is about to go; the body is rebuilt anyway.
    Rigidbody* b = c->body_;
    if (b->inWorld_) {
      impl_->world.removeRigidBody(b->body_.get());
      b->inWorld_ = false;
    }
    b->compound_->removeChildShape(c->shape_.get());
  }
  c->body_ = nullptr;
  dirty_ = true;
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (std::find(impl_->bodies.begin(), impl_->bodies.end(), b) == impl_->bodies.end())
    impl_->bodies.push_back(b);
  dirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody* b) {
  auto& list = impl_->bodies;
  auto it = std::find(list.begin(), list.end(), b);
  if (it == list.end()) return;
  list.erase(it);
  if (b->inWorld_) {
    impl_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
  }
  impl_->refs.erase(b->body_.get());
  for (Collider* c : impl_->colliders)
    if (c->body_ == b) c->body_ = nullptr;
  dirty_ = true;
}

void PhysicsWorld::Add(WheelCollider* w) {
  if (std::find(impl_->wheels.begin(), impl_->wheels.end(), w) == impl_->wheels.end())
    impl_->wheels.push_back(w);
}

void PhysicsWorld::Remove(WheelCollider* w) { std::erase(impl_->wheels, w); }

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  auto it = impl_->refs.find(object);
  if (it == impl_->refs.end()) return nullptr;
  const ObjRef& r = it->second;
  if (!r.body) return r.single.Get();
  if (r.children.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(r.children.size())) return r.children.front().Get();
  return r.children[childIndex].Get();
}

void PhysicsWorld::Rebuild() {
  Impl& m = *impl_;
  const PhysicsLayers& layers = PhysicsLayers::Instance();
  m.layersRevision = layers.revision();
  for (Rigidbody* b : m.bodies) {
    if (b->inWorld_) m.world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
  }
  for (Collider* c : m.colliders) {
    if (c->object_) m.world.removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->body_ = nullptr;
  }
  m.RecycleRefs();
  for (Rigidbody* b : m.bodies) {
    b->compound_ = std::make_unique<btCompoundShape>();
    m.Ref(b->body_.get()).body = b;
  }
  for (Collider* c : m.colliders) {
    Transform* t = c->transform();
    Vector3 s = t->lossyScale();
    c->shape_ = c->BuildShape(Vector3(std::abs(s.x), std::abs(s.y), std::abs(s.z)));
    c->layer_ = c->gameObject()->layer();
    c->syncedPosition_ = t->position();
    c->syncedRotation_ = t->rotation();
    if (!c->shape_) continue;
    Rigidbody* rb = c->gameObject()->GetComponentInParent<Rigidbody>();
    bool bodyLive = rb && std::find(m.bodies.begin(), m.bodies.end(), rb) != m.bodies.end();
    if (bodyLive && !c->isTrigger() && !c->isStaticOnly()) {
      Transform* bt = rb->transform();
      Quaternion inv = Quaternion::Inverse(bt->rotation());
      Vector3 local = inv * (ColliderWorldCenter(c, c->ShapeCenter()) - bt->position()) - rb->centerOfMass_;
      btTransform child(ToBt(inv * t->rotation()), ToBt(local));
      rb->compound_->addChildShape(child, c->shape_.get());
      m.Ref(rb->body_.get()).children.emplace_back(c);
      c->body_ = rb;
      continue;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->shape_.get());
    int flags = obj->getCollisionFlags();
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (bodyLive) {
      // Rides on a body but kept apart (trigger or mesh): moved with the scene, never simulated.
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    obj->setCollisionFlags(flags);
    obj->setWorldTransform(btTransform(ToBt(t->rotation()), ToBt(ColliderWorldCenter(c, c->ShapeCenter()))));
    const int group = 1 << (c->layer_ & 31);
    // A part riding on a body that detects no collisions meets nothing either.
    const bool detects = !bodyLive || rb->detectCollisions_;
    const int mask = detects ? static_cast<int>(layers.CollisionMask(c->layer_)) : 0;
    m.world.addCollisionObject(obj.get(), group, mask);
    m.Ref(obj.get()).single = Handle<Collider>(c);
    c->object_ = std::move(obj);
  }
  for (Rigidbody* b : m.bodies) {
    b->layer_ = b->gameObject()->layer();
    const bool hasShape = b->compound_->getNumChildShapes() > 0;
    b->body_->setCollisionShape(hasShape ? static_cast<btCollisionShape*>(b->compound_.get())
                                         : b->empty_.get());
    b->ApplySettings();
    Transform* t = b->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    btTransform wt(ToBt(q), ToBt(p + q * b->centerOfMass_));
    b->body_->setWorldTransform(wt);
    b->body_->setInterpolationWorldTransform(wt);
    b->syncedPosition_ = p;
    b->syncedRotation_ = q;
    // A body without colliders, or one told to detect no collisions, still moves but touches nothing.
    const int group = 1 << (b->layer_ & 31);
    const int mask = hasShape && b->detectCollisions_ ? static_cast<int>(layers.CollisionMask(b->layer_)) : 0;
    m.world.addRigidBody(b->body_.get(), group, mask);
    b->inWorld_ = true;
  }
  dirty_ = false;
}

void PhysicsWorld::SyncColliderObjects() {
  Impl& m = *impl_;
  for (Collider* c : m.colliders) {
    if (!c->object_) continue;
    Transform* t = c->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (Same(p, c->syncedPosition_) && Same(q, c->syncedRotation_)) continue;
    c->object_->setWorldTransform(btTransform(ToBt(q), ToBt(ColliderWorldCenter(c, c->ShapeCenter()))));
    m.world.updateSingleAabb(c->object_.get());
    c->syncedPosition_ = p;
    c->syncedRotation_ = q;
  }
}

void PhysicsWorld::Sync() {
  Impl& m = *impl_;
  if (m.layersRevision != PhysicsLayers::Instance().revision()) dirty_ = true;
  if (!dirty_) {
    for (Collider* c : m.colliders)
      if (c->gameObject()->layer() != c->layer_) dirty_ = true;
    for (Rigidbody* b : m.bodies)
      if (b->gameObject()->layer() != b->layer_) dirty_ = true;
  }
  if (dirty_) Rebuild();
  SyncColliderObjects();
  for (Rigidbody* b : m.bodies) {
    btRigidBody* body = b->body_.get();
    Transform* t = b->transform();
    Vector3 p = b->hasMoveTarget_ ? b->movePosition_ : t->position();
    Quaternion q = b->hasMoveTarget_ ? b->moveRotation_ : t->rotation();
    btTransform wt(ToBt(q), ToBt(p + q * b->centerOfMass_));
    if (b->isKinematic_) {
      // Bullet derives the kinematic velocity from the previous pose to this one.
      body->setWorldTransform(wt);
    } else if (b->hasMoveTarget_ || !Same(p, b->syncedPosition_) || !Same(q, b->syncedRotation_)) {
      body->setWorldTransform(wt);
      body->setInterpolationWorldTransform(wt);
      body->activate(true);
      b->syncedPosition_ = p;
      b->syncedRotation_ = q;
    }
    if (!b->isKinematic_) b->hasMoveTarget_ = false;
    m.world.updateSingleAabb(body);
    b->preStepVelocity_ = FromBt(body->getLinearVelocity());
  }
}

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  Sync();
  // Over a copy: a wheel's forces touch nothing in the lists, but stay safe if that changes.
  std::vector<WheelCollider*>& wheels = m.wheelScratch;
  wheels.assign(m.wheels.begin(), m.wheels.end());
  // Contacts of this step, keyed by collider pair so compound parts report separately.
  m.Recycle(m.current);
  const int n = dt > 0.0f ? WheelSubSteps(dt) : 1;
  if (n == 1) {
    for (WheelCollider* w : wheels) w->Simulate(dt);
    if (dt > 0.0f) m.world.stepSimulation(dt, 0);
    WriteBack(true);
    CollectContacts();
    return;
  }
  // Kinematic bodies travel to their target in even parts, so Bullet derives the same velocity in
  // every sub-step instead of one jump and a standstill.
  struct Kinematic {
    btRigidBody* body;
    btTransform from, to;
  };
  // Steps are never nested, so the per-step lists keep their storage across steps.
  thread_local std::vector<Kinematic> kinematic;
  kinematic.clear();
  for (Rigidbody* b : m.bodies)
    if (b->isKinematic_ && b->inWorld_)
      kinematic.push_back(
          {b->body_.get(), b->body_->getInterpolationWorldTransform(), b->body_->getWorldTransform()});
  // Bullet clears the accumulated forces after every step; what code added for this fixed step
  // (engines, wind, explosions as forces) must push through all of its parts, not the first only.
  struct Pushed {
    btRigidBody* body;
    btVector3 force, torque;
  };
  thread_local std::vector<Pushed> pushed;
  pushed.clear();
  for (Rigidbody* b : m.bodies) {
    if (b->isKinematic_ || !b->inWorld_) continue;
    const btVector3 f = b->body_->getTotalForce(), tq = b->body_->getTotalTorque();
    if (!f.isZero() || !tq.isZero()) pushed.push_back({b->body_.get(), f, tq});
  }
  const float h = dt / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    if (i > 0)
      for (const Pushed& p : pushed) {
        p.body->applyCentralForce(p.force);
        p.body->applyTorque(p.torque);
      }
    const btScalar t0 = btScalar(i) / btScalar(n), t1 = btScalar(i + 1) / btScalar(n);
    for (const Kinematic& k : kinematic) {
      auto at = [&k](btScalar t) {
        return btTransform(k.from.getRotation().slerp(k.to.getRotation(), t),
                           k.from.getOrigin().lerp(k.to.getOrigin(), t));
      };
      k.body->setInterpolationWorldTransform(at(t0));
      k.body->setWorldTransform(at(t1));
    }
    for (WheelCollider* w : wheels) w->Simulate(h);
    m.world.stepSimulation(h, 0);
    const bool last = i == n - 1;
    WriteBack(last);
    // The next sub-step's wheels cast from where the bodies are now, and what rides on them follows.
    if (!last) SyncColliderObjects();
    CollectContacts();
  }
}

int PhysicsWorld::WheelSubSteps(float dt) const {
  float needed = 1.0f;
  for (WheelCollider* w : impl_->wheels) {
    Rigidbody* rb = w->attachedRigidbody();
    if (!rb || rb->isKinematic_ || !w->isActiveAndEnabled()) continue;
    const Vector3 top = w->transform()->TransformPoint(w->center);
    const float travel = rb->GetPointVelocity(top).magnitude() * dt;
    const float step = kWheelTravelFraction * std::max(1e-3f, w->radius);
    if (std::isfinite(travel)) needed = std::max(needed, std::ceil(travel / step));
  }
  return static_cast<int>(std::min(needed, static_cast<float>(kMaxWheelSubSteps)));
}

void PhysicsWorld::WriteBack(bool final) {
  for (Rigidbody* b : impl_->bodies) {
    Transform* t = b->transform();
    if (b->isKinematic_) {
      if (!final) continue;
      if (b->hasMoveTarget_) t->SetPositionAndRotation(b->movePosition_, b->moveRotation_);
      b->hasMoveTarget_ = false;
    } else {
      b->ClampSpin();
      const btTransform& wt = b->body_->getWorldTransform();
      Quaternion q = FromBt(wt.getRotation());
      t->SetPositionAndRotation(FromBt(wt.getOrigin()) - q * b->centerOfMass_, q);
    }
    b->syncedPosition_ = t->position();
    b->syncedRotation_ = t->rotation();
  }
}

void PhysicsWorld::CollectContacts() {
  Impl& m = *impl_;
  const int n = m.dispatcher.getNumManifolds();
  const int pass = ++m.collectPass;
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* man = m.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
    for (int j = 0; j < man->getNumContacts(); ++j) {
      const btManifoldPoint& pt = man->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      uint64_t id0 = Handle<Collider>(c0).id(), id1 = Handle<Collider>(c1).id();
      const bool swap = id1 < id0;
      PairKey key = swap ? PairKey{id1, id0} : PairKey{id0, id1};
      auto [it, fresh] = m.Find(key);
      PairState& s = it->second;
      // A later sub-step's points replace an earlier one's; the pair itself counts once per step.
      if (s.collectPass != pass) {
        if (!fresh) s.contactsForA.clear();
        s.collectPass = pass;
      }
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      if (fresh) {
        s.a = Handle<Collider>(a);
        s.b = Handle<Collider>(b);
        s.trigger = trigger;
        s.velocityA = a->attachedRigidbody() ? a->attachedRigidbody()->preStepVelocity_ : Vector3::zero;
        s.velocityB = b->attachedRigidbody() ? b->attachedRigidbody()->preStepVelocity_ : Vector3::zero;
      }
      if (trigger) continue;
      // Bullet's normal points from body1 towards body0.
      Vector3 normal = FromBt(pt.m_normalWorldOnB);
      if (swap) normal = normal * -1.0f;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      cp.normal = normal;
      cp.separation = static_cast<float>(pt.getDistance());
      cp.thisCollider = a;
      cp.otherCollider = b;
      s.contactsForA.push_back(cp);
    }
  }
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Every enabled component of the objects involved, walked over a snapshot of handles so a hook
// may destroy or add components.
void Deliver(Collider* self, const Handle<Collider>& other, Phase phase, bool trigger, const Vector3& relVel,
             const std::vector<ContactPoint>& contacts, bool flip, DeliverScratch& scratch) {
  std::vector<Component*>& found = scratch.found;
  found.clear();
  self->gameObject()->GetComponents(found);
  if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
    rb->gameObject()->GetComponents(found);
  std::vector<Handle<Component>>& comps = scratch.comps;
  comps.clear();
  for (Component* c : found) comps.emplace_back(c);
  Collision& col = scratch.col;
  col.collider = nullptr;
  col.rigidbody = nullptr;
  col.gameObject = nullptr;
  col.transform = nullptr;
  col.relativeVelocity = Vector3::zero;
  col.contacts.clear();
  if (!trigger) {
    Collider* o = other.Get();
    col.collider = o;
    col.rigidbody = o->attachedRigidbody();
    col.gameObject = o->gameObject();
    col.transform = col.rigidbody ? col.rigidbody->transform() : o->transform();
    col.relativeVelocity = relVel;
    col.contacts.assign(contacts.begin(), contacts.end());
    for (ContactPoint& cp : col.contacts) {
      if (flip) {
        cp.normal = cp.normal * -1.0f;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
    }
  }
  for (const Handle<Component>& h : comps) {
    Component* c = h.Get();
    Collider* o = other.Get();
    if (!o) return;  // the other side was destroyed by an earlier hook
    if (!c || !c->isActiveAndEnabled()) continue;
    if (trigger) {
      if (phase == Phase::Enter)
        c->OnTriggerEnter(o);
      else if (phase == Phase::Stay)
        c->OnTriggerStay(o);
      else
        c->OnTriggerExit(o);
    } else {
      if (phase == Phase::Enter)
        c->OnCollisionEnter(col);
      else if (phase == Phase::Stay)
        c->OnCollisionStay(col);
      else
        c->OnCollisionExit(col);
    }
  }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
  Impl& m = *impl_;
  // The events are copies, as hooks may change the world; their storage is taken out of the world
  // while they run and put back after, so the buffers live on without ever being shared.
  std::vector<Impl::Event> events = std::move(m.events);
  size_t count = 0;
  auto add = [&events, &count](Phase phase, const PairState& s) {
    if (count == events.size()) events.emplace_back();
    Impl::Event& e = events[count++];
    e.phase = static_cast<int>(phase);
    e.state = s;  // copy-assigned: the contact buffer keeps its capacity
  };
  for (auto& [key, s] : m.current) add(m.previous.count(key) ? Phase::Stay : Phase::Enter, s);
  for (auto& [key, s] : m.previous)
    if (!m.current.count(key)) add(Phase::Exit, s);
  m.Recycle(m.previous);
  std::swap(m.previous, m.current);
  DeliverScratch scratch = std::move(m.deliverScratch);
  for (size_t i = 0; i < count; ++i) {
    const PairState& s = events[i].state;
    const auto phase = static_cast<Phase>(events[i].phase);
    if (Collider* a = s.a.Get(); a && s.b.Get())
      Deliver(a, s.b, phase, s.trigger, s.velocityB - s.velocityA, s.contactsForA, false, scratch);
    if (Collider* b = s.b.Get(); b && s.a.Get())
      Deliver(b, s.a, phase, s.trigger, s.velocityA - s.velocityB, s.contactsForA, true, scratch);
  }
  m.deliverScratch = std::move(scratch);
  m.events = std::move(events);
}

void PhysicsWorld::Clear() {
  impl_->current.clear();
  impl_->previous.clear();
  dirty_ = true;
  // Bullet numbers every object its broadphase ever saw and orders pairs, and so the solver's
  // work, by those numbers; they never restart. Once the scene is gone, a fresh world lets the
  // next run replay the last one exactly.
  if (impl_->colliders.empty() && impl_->bodies.empty() && impl_->wheels.empty()) {
    const Vector3 gravity = impl_->gravity;
    impl_ = std::make_unique<Impl>();
    impl_->gravity = gravity;
    impl_->world.setGravity(ToBt(gravity));
  }
}

}  // namespace engine
