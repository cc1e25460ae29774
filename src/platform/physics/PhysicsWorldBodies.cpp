// Colliders placed in the world (objects of their own, or parts of a body's compound) and bodies
// made from their parts: the compound, the inertia about the centre of mass, the pose.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
using namespace physics_detail;

namespace physics_detail {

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

}  // namespace physics_detail

namespace {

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

void PhysicsWorld::Detach(Collider* c) {
  Impl& m = *impl_;
  if (c->object_) {
    std::erase(m.wokenStatics, c->object_.get());
    m.world.removeCollisionObject(c->object_.get());
    ++m.treeRevision;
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
  ++m.treeRevision;
  c->object_ = std::move(obj);
}

void PhysicsWorld::BuildBody(Rigidbody* b) {
  Impl& m = *impl_;
  if (b->inWorld_) {
    m.world.removeRigidBody(b->body_.get());
    ++m.treeRevision;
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
  ++m.treeRevision;
  b->inWorld_ = true;
}

void PhysicsWorld::RefitBody(Rigidbody* b) {
  b->refit_ = false;
  ShapeBody(b, true);
  b->ApplySettings();
  PoseBody(b);
  impl_->UpdateBounds(b->body_.get());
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

}  // namespace engine
