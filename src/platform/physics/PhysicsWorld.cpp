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

constexpr int kSolverIterations = 5;

// A contact point closer than this counts as touching (Bullet keeps points a little longer).
constexpr btScalar kTouchDistance = 0.005f;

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

Vector3 ColliderWorldCenter(Collider* c, const Vector3& center) {
  return c->transform()->TransformPoint(center);
}

Vector3 Abs(const Vector3& v) { return Vector3(std::abs(v.x), std::abs(v.y), std::abs(v.z)); }

// What a collider's placement depends on, read from the local transforms up its hierarchy, so that
// the same scene always gives the same bits and a once-per-step comparison stays cheap.
struct Placement {
  uint64_t chain = 1469598103934665603ull;  // the ancestors' identities
  Vector3 scale{1.0f, 1.0f, 1.0f};          // lossy scale
  Vector3 offset;                           // shape centre in `body`'s frame (world units)
  Quaternion turn = Quaternion::identity;   // shape rotation relative to `body`
};

Placement Walk(const Transform* t, const Vector3& center, const Transform* body) {
  Placement out;
  Vector3 x = center;
  Vector3 bodyScale{1.0f, 1.0f, 1.0f};
  bool below = body != nullptr;
  for (const Transform* a = t; a; a = a->parent()) {
    if (a == body) below = false;
    const Vector3 s = a->localScale();
    out.scale = Vector3::Scale(out.scale, s);
    if (below) {
      x = a->localRotation() * Vector3::Scale(s, x) + a->localPosition();
      out.turn = a->localRotation() * out.turn;
    } else if (body) {
      bodyScale = Vector3::Scale(bodyScale, s);
    }
    out.chain = (out.chain ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(a))) * 1099511628211ull;
  }
  if (body) out.offset = Vector3::Scale(bodyScale, x);
  return out;
}

// A part's share of its body's mass goes by volume (uniform density).
btScalar Volume(const btCollisionShape* shape) {
  constexpr btScalar kPi = btScalar(3.14159265358979);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      return kPi * r * r * r * 4 / 3;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      const btScalar r = c->getRadius();
      return kPi * r * r * (2 * c->getHalfHeight() + r * 4 / 3);
    }
    default: {
      btVector3 lo, hi;
      btTransform id;
      id.setIdentity();
      shape->getAabb(id, lo, hi);
      const btVector3 d = hi - lo;
      return d.x() * d.y() * d.z();
    }
  }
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

  Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    // Bullet would refresh every object's bounds each step, and a static object whose bounds are
    // set leaves the broadphase's fixed tree for the moving one. Only active objects are refreshed:
    // static colliders sleep, and the sync refreshes the ones code moved.
    world.setForceUpdateAllAabbs(false);
    // Fewer passes than Bullet's 10: stacks of props, boxes on slopes and cars pushing each other
    // still settle (see solver_test.cpp), and the solver is a large part of a race's step.
    world.getSolverInfo().m_numIterations = kSolverIterations;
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
  for (Rigidbody* b : impl_->bodies) b->SetUseGravity(b->useGravity_);
}

void PhysicsWorld::Add(Collider* c) {
  if (std::find(impl_->colliders.begin(), impl_->colliders.end(), c) == impl_->colliders.end()) {
    impl_->colliders.push_back(c);
    c->seq_ = ++impl_->nextSeq;
  }
  Queue(c);
}

void PhysicsWorld::Remove(Collider* c) {
  queryFresh_ = false;
  ++queryEpoch_;
  auto& list = impl_->colliders;
  auto it = std::find(list.begin(), list.end(), c);
  if (it == list.end()) return;
  list.erase(it);
  // At once: the collider may be about to die, and nothing in Bullet may point at its shape then.
  if (c->object_) WakeTouching(c->object_.get());
  Detach(c);
  if (c->queued_) {
    std::erase(impl_->pendingColliders, c);
    c->queued_ = false;
  }
}

void PhysicsWorld::Add(Rigidbody* b) {
  Impl& m = *impl_;
  if (!b->listed_) {
    m.bodies.push_back(b);
    b->listed_ = true;
  }
  b->body_->setUserPointer(b);
  b->body_->setUserIndex(kBodyObject);
  Queue(b);
  // Colliders below that were static (or rode on a body further up) may now belong to this one.
  thread_local std::vector<Collider*> below;
  below.clear();
  b->gameObject()->GetComponentsInChildren(below);
  for (Collider* c : below)
    if (std::find(m.colliders.begin(), m.colliders.end(), c) != m.colliders.end()) Queue(c);
}

void PhysicsWorld::Remove(Rigidbody* b) {
  queryFresh_ = false;
  ++queryEpoch_;
  Impl& m = *impl_;
  if (!b->listed_) return;
  std::erase(m.bodies, b);
  b->listed_ = false;
  if (b->queued_) {
    std::erase(m.pendingBodies, b);
    b->queued_ = false;
  }
  if (b->inWorld_) {
    WakeTouching(b->body_.get());
    m.world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
  }
  // Its parts and riders are placed again: static, or on a body further up.
  for (Collider* c : b->parts_) {
    b->compound_->removeChildShape(c->shape_.get());
    c->body_ = nullptr;
    Queue(c);
  }
  b->parts_.clear();
  for (Collider* c : m.colliders)
    if (c->rider_ == b) Queue(c);
}

void PhysicsWorld::Add(WheelCollider* w) {
  if (std::find(impl_->wheels.begin(), impl_->wheels.end(), w) == impl_->wheels.end())
    impl_->wheels.push_back(w);
}

void PhysicsWorld::Remove(WheelCollider* w) {
  std::erase(impl_->wheels, w);
  w->stepBody_ = nullptr;
}

void PhysicsWorld::MarkChanged(Collider* c) {
  if (std::find(impl_->colliders.begin(), impl_->colliders.end(), c) != impl_->colliders.end()) Queue(c);
}

void PhysicsWorld::MarkChanged(Rigidbody* b) {
  if (!b->listed_) return;
  Queue(b);
  // Riding colliders take their collision mask from the body.
  for (Collider* c : impl_->colliders)
    if (c->rider_ == b) Queue(c);
}

void PhysicsWorld::Queue(Collider* c) {
  queryFresh_ = false;
  if (c->queued_) return;
  c->queued_ = true;
  impl_->pendingColliders.push_back(c);
}

void PhysicsWorld::Queue(Rigidbody* b) {
  queryFresh_ = false;
  if (b->queued_ || !b->listed_) return;
  b->queued_ = true;
  impl_->pendingBodies.push_back(b);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto* b = static_cast<const Rigidbody*>(object->getUserPointer());
  if (!b || !b->inWorld_ || b->parts_.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(b->parts_.size())) return b->parts_.front();
  return b->parts_[childIndex];
}

void PhysicsWorld::WakeTouching(const btCollisionObject* object) {
  const int n = impl_->dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* man = impl_->dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = man->getBody0() == object   ? man->getBody1()
                                     : man->getBody1() == object ? man->getBody0()
                                                                 : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::Detach(Collider* c) {
  Impl& m = *impl_;
  if (c->object_) {
    std::erase(m.wokenStatics, c->object_.get());
    m.world.removeCollisionObject(c->object_.get());
    c->object_.reset();
  }
  if (Rigidbody* b = c->body_) {
    // The compound must not point at a shape that may go; the body makes its compound again.
    std::erase(b->parts_, c);
    b->compound_->removeChildShape(c->shape_.get());
    Queue(b);
    c->body_ = nullptr;
  }
  c->rider_ = nullptr;
}

void PhysicsWorld::Place(Collider* c) {
  Impl& m = *impl_;
  Detach(c);
  Rigidbody* rb = c->gameObject()->GetComponentInParent<Rigidbody>();
  const bool bodyLive = rb && rb->listed_;
  const bool part = bodyLive && !c->isTrigger() && !c->isStaticOnly();
  Transform* t = c->transform();
  const Placement at = Walk(t, c->ShapeCenter(), part ? rb->transform() : nullptr);
  const Vector3 scale = Abs(at.scale);
  if (c->shapeStale_ || !c->shape_ || !Same(scale, c->builtScale_)) {
    c->shape_ = c->BuildShape(scale);
    c->builtScale_ = scale;
    c->shapeStale_ = false;
  }
  c->chain_ = at.chain;
  c->partOffset_ = at.offset;
  c->partTurn_ = at.turn;
  c->layer_ = c->gameObject()->layer();
  c->syncedPosition_ = t->position();
  c->syncedRotation_ = t->rotation();
  if (!c->shape_) return;
  if (part) {
    // Parts keep the order they registered in, whatever order they are placed in.
    auto& parts = rb->parts_;
    parts.insert(std::upper_bound(parts.begin(), parts.end(), c,
                                  [](const Collider* a, const Collider* b) { return a->seq_ < b->seq_; }),
                 c);
    c->body_ = rb;
    Queue(rb);
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape_.get());
  obj->setUserPointer(c);
  obj->setUserIndex(kColliderObject);
  int flags = obj->getCollisionFlags();
  if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (bodyLive) {
    // Rides on a body but kept apart (trigger or mesh): moved with the scene, never simulated.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setActivationState(DISABLE_DEACTIVATION);
    c->rider_ = rb;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Asleep, as Bullet keeps its own static bodies: no bounds refresh and no pair work against
    // sleeping bodies. A move by code wakes it for one step (see SyncColliderObjects).
    obj->setActivationState(ISLAND_SLEEPING);
  }
  obj->setCollisionFlags(flags);
  obj->setWorldTransform(btTransform(ToBt(t->rotation()), ToBt(ColliderWorldCenter(c, c->ShapeCenter()))));
  const int group = 1 << (c->layer_ & 31);
  // A part riding on a body that detects no collisions meets nothing either.
  const bool detects = !bodyLive || rb->detectCollisions_;
  const int mask = detects ? static_cast<int>(PhysicsLayers::Instance().CollisionMask(c->layer_)) : 0;
  m.world.addCollisionObject(obj.get(), group, mask);
  c->object_ = std::move(obj);
}

void PhysicsWorld::BuildBody(Rigidbody* b) {
  Impl& m = *impl_;
  if (b->inWorld_) {
    m.world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
  }
  b->refit_ = false;
  ShapeBody(b, false);
  b->layer_ = b->gameObject()->layer();
  const bool hasShape = b->compound_->getNumChildShapes() > 0;
  b->body_->setCollisionShape(hasShape ? static_cast<btCollisionShape*>(b->compound_.get())
                                       : b->empty_.get());
  b->ApplySettings();
  PoseBody(b);
  // A body without colliders, or one told to detect no collisions, still moves but touches nothing.
  const int group = 1 << (b->layer_ & 31);
  const int mask = hasShape && b->detectCollisions_
                       ? static_cast<int>(PhysicsLayers::Instance().CollisionMask(b->layer_))
                       : 0;
  m.world.addRigidBody(b->body_.get(), group, mask);
  b->inWorld_ = true;
}

void PhysicsWorld::RefitBody(Rigidbody* b) {
  b->refit_ = false;
  ShapeBody(b, true);
  b->ApplySettings();
  PoseBody(b);
  impl_->world.updateSingleAabb(b->body_.get());
  // Bullet keeps contact points in the body's frame, where the moved parts no longer are.
  btCollisionDispatcher& d = impl_->dispatcher;
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    btPersistentManifold* man = d.getManifoldByIndexInternal(i);
    if (man->getBody0() == b->body_.get() || man->getBody1() == b->body_.get()) man->clearManifold();
  }
}

void PhysicsWorld::PoseBody(Rigidbody* b) {
  Transform* t = b->transform();
  const Vector3 p = t->position();
  const Quaternion q = t->rotation();
  const btTransform wt = b->BodyPose(p, q);
  b->body_->setWorldTransform(wt);
  b->body_->setInterpolationWorldTransform(wt);
  b->body_->updateInertiaTensor();  // the world inertia follows the pose just set
  b->syncedPosition_ = p;
  b->syncedRotation_ = q;
}

void PhysicsWorld::ShapeBody(Rigidbody* b, bool refit) {
  btCompoundShape& compound = *b->compound_;
  // Parts that only moved on the body keep their places in the compound, so Bullet keeps the
  // body's contacts and its place in the broadphase.
  refit = refit && compound.getNumChildShapes() == static_cast<int>(b->parts_.size());
  if (!refit)
    while (compound.getNumChildShapes() > 0)
      compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

  // A centre of mass set by code gets the inertia about it: every part's own inertia turned into
  // the body's axes, moved out to the centre of mass (parallel axes), mass shared by volume. Bullet
  // keeps a diagonal inertia only, so the body frame is turned onto the principal axes when the
  // parts are not symmetric about the centre of mass. Left alone, the body keeps Bullet's inertia of
  // the compound's box about its own middle (see Rigidbody::ApplySettings).
  btScalar volume = 0;
  if (b->centerOfMassSet_)
    for (Collider* c : b->parts_) volume += Volume(c->shape_.get());
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (volume > 0) {
    for (Collider* c : b->parts_) {
      const btScalar share = Volume(c->shape_.get()) / volume;
      btVector3 own;
      c->shape_->calculateLocalInertia(share, own);
      const btMatrix3x3 r(ToBt(c->partTurn_));
      const btVector3 d = ToBt(c->partOffset_ - b->centerOfMass_);
      btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                        -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                        -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
      const btMatrix3x3 turned = r.scaled(own) * r.transpose();
      for (int i = 0; i < 3; ++i) tensor[i] = tensor[i] + turned[i] + shift[i] * share;
    }
  }
  const btScalar trace = tensor[0][0] + tensor[1][1] + tensor[2][2];
  const btScalar skew = std::max({std::abs(tensor[0][1]), std::abs(tensor[0][2]), std::abs(tensor[1][2])});
  b->hasShapeInertia_ = volume > 0 && trace > 0;
  b->turned_ = false;
  b->principal_ = Quaternion::identity;
  btVector3 moments(tensor[0][0], tensor[1][1], tensor[2][2]);
  if (b->hasShapeInertia_ && skew > trace * btScalar(1e-6)) {
    btMatrix3x3 axes;
    btMatrix3x3 diagonal = tensor;
    diagonal.diagonalize(axes, btScalar(1e-9), 32);
    moments = btVector3(diagonal[0][0], diagonal[1][1], diagonal[2][2]);
    btQuaternion q;
    axes.getRotation(q);
    b->principal_ = FromBt(q.normalized());
    b->turned_ = true;
  }
  // Flat parts would give a zero moment, which Bullet reads as a locked axis.
  const btScalar floor = trace * btScalar(1e-4);
  b->unitInertia_ = FromBt(
      btVector3(std::max(moments.x(), floor), std::max(moments.y(), floor), std::max(moments.z(), floor)));
  const Quaternion unturn = Quaternion::Inverse(b->principal_);
  for (size_t i = 0; i < b->parts_.size(); ++i) {
    const Collider* c = b->parts_[i];
    Vector3 local = c->partOffset_ - b->centerOfMass_;
    Quaternion turn = c->partTurn_;
    if (b->turned_) {
      local = unturn * local;
      turn = unturn * turn;
    }
    const btTransform placed(ToBt(turn), ToBt(local));
    if (refit)
      compound.updateChildTransform(static_cast<int>(i), placed, false);
    else
      compound.addChildShape(placed, c->shape_.get());
  }
  if (refit) compound.recalculateLocalAabb();
}

void PhysicsWorld::Update(bool checkHierarchy) {
  Impl& m = *impl_;
  const int revision = PhysicsLayers::Instance().revision();
  if (m.layersRevision != revision) everything_ = true;
  if (everything_) {
    m.layersRevision = revision;
    everything_ = false;
    for (Collider* c : m.colliders) Queue(c);
    for (Rigidbody* b : m.bodies) Queue(b);
  } else {
    for (Collider* c : m.colliders)
      if (c->gameObject()->layer() != c->layer_) Queue(c);
    for (Rigidbody* b : m.bodies)
      if (b->gameObject()->layer() != b->layer_) Queue(b);
  }
  if (checkHierarchy) {
    // Moved to another parent or body, scaled, or a part moved on its body: placed again.
    for (Collider* c : m.colliders) {
      if (c->queued_) continue;
      const Transform* body = c->body_ ? c->body_->transform() : nullptr;
      const Placement at = Walk(c->transform(), c->ShapeCenter(), body);
      if (at.chain != c->chain_ || !Same(Abs(at.scale), c->builtScale_)) {
        Queue(c);
      } else if (body && (!Same(at.offset, c->partOffset_) || !Same(at.turn, c->partTurn_))) {
        // Only moved on its body (a steering car's tilting chassis): the compound is refitted.
        c->partOffset_ = at.offset;
        c->partTurn_ = at.turn;
        if (!c->body_->refit_) m.refitBodies.push_back(c->body_);
        c->body_->refit_ = true;
      }
    }
  }
  // Placing may queue bodies; bodies never queue colliders.
  for (size_t i = 0; i < m.pendingColliders.size(); ++i) {
    Collider* c = m.pendingColliders[i];
    c->queued_ = false;
    Place(c);
  }
  m.pendingColliders.clear();
  for (size_t i = 0; i < m.pendingBodies.size(); ++i) {
    Rigidbody* b = m.pendingBodies[i];
    b->queued_ = false;
    BuildBody(b);
  }
  m.pendingBodies.clear();
  // Bodies made again above were fitted to their parts' new places already.
  for (Rigidbody* b : m.refitBodies)
    if (b->refit_ && b->inWorld_) RefitBody(b);
  m.refitBodies.clear();
}

void PhysicsWorld::SyncColliderObjects() {
  Impl& m = *impl_;
  for (Collider* c : m.colliders) {
    if (!c->object_) continue;
    Transform* t = c->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (Same(p, c->syncedPosition_) && Same(q, c->syncedRotation_)) continue;
    btCollisionObject* o = c->object_.get();
    o->setWorldTransform(btTransform(ToBt(q), ToBt(ColliderWorldCenter(c, c->ShapeCenter()))));
    m.world.updateSingleAabb(o);
    // A static object moved onto sleeping bodies must still meet them in the next step.
    if (o->getActivationState() == ISLAND_SLEEPING) {
      o->setActivationState(ACTIVE_TAG);
      m.wokenStatics.push_back(o);
    }
    c->syncedPosition_ = p;
    c->syncedRotation_ = q;
  }
}

void PhysicsWorld::Sync() { Sync(true); }

void PhysicsWorld::SyncForQuery() {
  // Queries come by the hundred between steps (every car probes around it each frame); most find the
  // world exactly as the last one left it.
  if (queryFresh_ && !everything_ && impl_->pendingColliders.empty() && impl_->pendingBodies.empty() &&
      syncedPoseChanges_ == Transform::worldPoseChanges() &&
      syncedLayerChanges_ == GameObject::layerChanges() &&
      impl_->layersRevision == PhysicsLayers::Instance().revision())
    return;
  Sync(false);
}

void PhysicsWorld::Sync(bool checkHierarchy) {
  Impl& m = *impl_;
  ++queryEpoch_;
  Update(checkHierarchy);
  SyncColliderObjects();
  for (Rigidbody* b : m.bodies) {
    btRigidBody* body = b->body_.get();
    Transform* t = b->transform();
    // Read even when a move target stands in, so that the pose counter sees the next change of it.
    const Vector3 tp = t->position();
    const Quaternion tq = t->rotation();
    const Vector3 p = b->hasMoveTarget_ ? b->movePosition_ : tp;
    const Quaternion q = b->hasMoveTarget_ ? b->moveRotation_ : tq;
    if (b->isKinematic_) {
      // Bullet derives the kinematic velocity from the previous pose to this one.
      const btTransform wt = b->BodyPose(p, q);
      if (!(wt == body->getWorldTransform())) {
        body->setWorldTransform(wt);
        m.world.updateSingleAabb(body);
      }
    } else if (b->hasMoveTarget_ || !Same(p, b->syncedPosition_) || !Same(q, b->syncedRotation_)) {
      const btTransform wt = b->BodyPose(p, q);
      body->setWorldTransform(wt);
      body->setInterpolationWorldTransform(wt);
      body->activate(true);
      b->syncedPosition_ = p;
      b->syncedRotation_ = q;
      m.world.updateSingleAabb(body);
    }
    if (!b->isKinematic_) b->hasMoveTarget_ = false;
    b->preStepVelocity_ = FromBt(body->getLinearVelocity());
  }
  // Reading the transforms above left them all up to date, so any later move shows in the counter.
  queryFresh_ = true;
  syncedPoseChanges_ = Transform::worldPoseChanges();
  syncedLayerChanges_ = GameObject::layerChanges();
}

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  Sync();
  // Over a copy: a wheel's forces touch nothing in the lists, but stay safe if that changes.
  std::vector<WheelCollider*>& wheels = m.wheelScratch;
  wheels.assign(m.wheels.begin(), m.wheels.end());
  // Nothing changes the hierarchy inside a step: each wheel's body and the number of wheels
  // sharing its weight are found once.
  for (WheelCollider* w : wheels) w->stepBody_ = w->attachedRigidbody();
  for (WheelCollider* w : wheels) {
    w->stepWheels_ = 0;
    if (w->stepBody_)
      for (WheelCollider* other : wheels) w->stepWheels_ += other->stepBody_ == w->stepBody_ ? 1 : 0;
  }
  struct EndOfStep {
    PhysicsWorld* world;
    std::vector<WheelCollider*>& wheels;
    ~EndOfStep() {
      for (WheelCollider* w : wheels) w->stepBody_ = nullptr;
      world->RefreshBodyBounds();
      // Bullet moved bodies (and kinematic ones through their sub-step poses): the next query looks.
      world->queryFresh_ = false;
      ++world->queryEpoch_;
    }
  } endOfStep{this, wheels};
  // Contacts of this step, keyed by collider pair so compound parts report separately.
  m.Recycle(m.current);
  const int n = dt > 0.0f ? WheelSubSteps(dt) : 1;
  if (n == 1) {
    for (WheelCollider* w : wheels) w->Simulate(dt);
    if (dt > 0.0f) m.world.stepSimulation(dt, 0);
    m.PutStaticsToSleep();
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
    m.PutStaticsToSleep();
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
    Rigidbody* rb = w->stepBody_ ? w->stepBody_ : w->attachedRigidbody();
    if (!rb || rb->isKinematic_ || !w->isActiveAndEnabled()) continue;
    const Vector3 top = w->transform()->TransformPoint(w->center);
    const float travel = rb->GetPointVelocity(top).magnitude() * dt;
    const float step = kWheelTravelRadii * std::max(1e-3f, w->radius);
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
      Vector3 p;
      Quaternion q;
      b->ObjectPose(b->body_->getWorldTransform(), p, q);
      t->SetPositionAndRotation(p, q);
    }
    b->syncedPosition_ = t->position();
    b->syncedRotation_ = t->rotation();
  }
}

void PhysicsWorld::RefreshBodyBounds() {
  // Bullet updates the bounds at the start of its next step; queries until then must see where the
  // bodies went.
  for (Rigidbody* b : impl_->bodies)
    if (b->inWorld_ && !b->isKinematic_ && b->body_->isActive())
      impl_->world.updateSingleAabb(b->body_.get());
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
  queryFresh_ = false;
  ++queryEpoch_;
  impl_->current.clear();
  impl_->previous.clear();
  everything_ = true;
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
