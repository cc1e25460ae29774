#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace engine {
using namespace physics_detail;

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
const std::vector<Leaf>* PhysicsWorld::LeavesAround(const btVector3& lo, const btVector3& hi) {
  return impl_->leafLists.Around(impl_->broadphase, impl_->treeRevision, lo, hi);
}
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
    c->watched_ = c->transform();
    c->watched_->Watch();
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
  c->watched_->Unwatch();
  c->watched_ = nullptr;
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
    b->watched_ = b->transform();
    b->watched_->Watch();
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
  b->watched_->Unwatch();
  b->watched_ = nullptr;
  if (b->queued_) {
    std::erase(m.pendingBodies, b);
    b->queued_ = false;
  }
  if (b->inWorld_) {
    WakeTouching(b->body_.get());
    m.world.removeRigidBody(b->body_.get());
    ++m.treeRevision;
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

void PhysicsWorld::Update(bool checkHierarchy) {
  Impl& m = *impl_;
  const int revision = PhysicsLayers::Instance().revision();
  if (m.layersRevision != revision) everything_ = true;
  if (everything_) {
    m.layersRevision = revision;
    everything_ = false;
    for (Collider* c : m.colliders) Queue(c);
    for (Rigidbody* b : m.bodies) Queue(b);
  } else if (syncedLayerChanges_ != GameObject::layerChanges()) {
    for (Collider* c : m.colliders)
      if (c->gameObject()->layer() != c->layer_) Queue(c);
    for (Rigidbody* b : m.bodies)
      if (b->gameObject()->layer() != b->layer_) Queue(b);
  }
  if (checkHierarchy) {
    // Moved to another parent or body, scaled, or a part moved on its body: placed again. Each of
    // those marks the collider's transform stale, so only colliders whose transform was listed as
    // moved since the last check are looked at.
    for (Collider* c : m.colliders) {
      if (c->queued_ || !(c->movedSinceCheck_ || c->watched_->watchedMoved())) continue;
      c->movedSinceCheck_ = false;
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
  // In registration order, as Bullet's broadphase pairs depend on the order bounds move in.
  for (Collider* c : m.colliders) {
    if (!c->watched_->watchedMoved()) continue;
    c->movedSinceCheck_ = true;
    if (!c->object_) continue;
    Transform* t = c->watched_;
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (Same(p, c->syncedPosition_) && Same(q, c->syncedRotation_)) continue;
    btCollisionObject* o = c->object_.get();
    o->setWorldTransform(btTransform(ToBt(q), ToBt(ColliderWorldCenter(c, c->ShapeCenter()))));
    m.UpdateBounds(o);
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
      !Transform::anyWatchedMoved() && syncedLayerChanges_ == GameObject::layerChanges() &&
      impl_->layersRevision == PhysicsLayers::Instance().revision())
    return;
  Sync(false);
}

void PhysicsWorld::Sync(bool beforeStep) {
  Impl& m = *impl_;
  ++queryEpoch_;
  Update(beforeStep);
  SyncColliderObjects();
  for (Rigidbody* b : m.bodies) {
    btRigidBody* body = b->body_.get();
    // The velocity the step's contacts report as the one from before it.
    if (beforeStep) b->preStepVelocity_ = FromBt(body->getLinearVelocity());
    if (!b->watched_->watchedMoved() && !b->hasMoveTarget_) continue;
    Transform* t = b->watched_;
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
        m.UpdateBounds(body);
      }
    } else if (b->hasMoveTarget_ || !Same(p, b->syncedPosition_) || !Same(q, b->syncedRotation_)) {
      const btTransform wt = b->BodyPose(p, q);
      body->setWorldTransform(wt);
      body->setInterpolationWorldTransform(wt);
      body->activate(true);
      b->syncedPosition_ = p;
      b->syncedRotation_ = q;
      m.UpdateBounds(body);
    }
    if (!b->isKinematic_) b->hasMoveTarget_ = false;
  }
  // Every listed node was compared above; from here on a move lists it again.
  Transform::ForgetMoved();
  queryFresh_ = true;
  syncedLayerChanges_ = GameObject::layerChanges();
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
