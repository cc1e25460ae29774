/*
 * Presents one Bullet body through settings, velocities and forces in the engine's terms. Settings
 * live in members and ApplySettings pushes them to Bullet together; changes the world must act on
 * are also reported with MarkChanged. The Bullet body sits at the centre of mass, turned by
 * principal_ when turned_ is set, so BodyPose and ObjectPose convert between it and the object's
 * pose. The world's step reads results back through ObjectPose and limits spin with ClampSpin.
 * Forces and direct velocity changes are ignored while the body is kinematic.
 */
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
using namespace physics_detail;

namespace {
// Bullet damps by (1 - d)^dt per step; the engine's drag divides velocity by (1 + drag·dt).
btScalar DampingFor(float drag) {
  // The floor keeps 1 / dt below finite.
  const float dt = std::max(1e-4f, Time::fixedDeltaTime());
  if (drag <= 0.0f) return 0.0f;
  // Solves (1 - d)^dt = 1 / (1 + drag·dt) for 1 - d. With drag 1 and dt 0.02 this is 1.02^-50,
  // about 0.37, so d is about 0.63. Since Bullet raises it to the time it steps, sub-steps adding
  // up to dt damp by the same total.
  const double keep = std::pow(1.0 / (1.0 + drag * dt), 1.0 / dt);
  return static_cast<btScalar>(std::clamp(1.0 - keep, 0.0, 1.0));
}
bool Has(RigidbodyConstraints c, RigidbodyConstraints f) {
  return (static_cast<int>(c) & static_cast<int>(f)) != 0;
}
}  // namespace

Rigidbody::Rigidbody() {
  // A Bullet body needs a shape from the start. This one collides with nothing, and ApplySettings
  // can tell it from the compound by its pointer.
  empty_ = std::make_unique<btEmptyShape>();
  compound_ = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), btVector3(0.1f, 0.1f, 0.1f));
  body_ = std::make_unique<btRigidBody>(info);
}

// The world keeps raw pointers to its bodies, so this one must leave before its Bullet body is
// freed.
Rigidbody::~Rigidbody() { PhysicsWorld::Instance().Remove(this); }

void Rigidbody::OnEnable() {
  // Bodies start where their object is.
  if (Transform* t = transform()) {
    const btTransform wt = BodyPose(t->position(), t->rotation());
    body_->setWorldTransform(wt);
    // Bullet derives a kinematic body's velocity from the difference between these two poses;
    // setting both keeps the placement from looking like a fast move.
    body_->setInterpolationWorldTransform(wt);
  }
  PhysicsWorld::Instance().Add(this);
}
void Rigidbody::OnDisable() { PhysicsWorld::Instance().Remove(this); }

// Can be called again after any change, as it rebuilds everything from the members. Mass goes
// first: the flags it sets are corrected afterwards, and the inertia tensor and the gravity force
// are worked out from it.
void Rigidbody::ApplySettings() {
  btRigidBody& b = *body_;
  btVector3 inertia(0, 0, 0);
  const bool dynamic = !isKinematic_ && mass_ > 0.0f;
  if (dynamic) {
    // With no parts there is no shape to take inertia from, so a small one in proportion to mass
    // is used: mass 10 gives 1 on each axis. Bullet reads zero inertia as a body that cannot be
    // turned.
    if (b.getCollisionShape() != compound_.get() || compound_->getNumChildShapes() == 0)
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass_;
    else if (hasShapeInertia_)
      inertia = ToBt(unitInertia_) * mass_;
    else
      compound_->calculateLocalInertia(mass_, inertia);
  }
  b.setMassProps(dynamic ? mass_ : 0.0f, inertia);
  // Zero mass marks the body static in Bullet; a kinematic one must stay kinematic only so it still
  // meets static triggers.
  int flags =
      b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(flags);
  b.updateInertiaTensor();
  if (isKinematic_) {
    b.forceActivationState(DISABLE_DEACTIVATION);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  } else if (b.getActivationState() == DISABLE_DEACTIVATION) {
    // Bullet's plain setActivationState and activate do not leave DISABLE_DEACTIVATION, so a body
    // that stops being kinematic needs the forced call or it would never sleep again.
    b.forceActivationState(ACTIVE_TAG);
  }
  // Without this flag Bullet overwrites the body's gravity with the world's when the body is
  // added, which would undo useGravity_ being off.
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(useGravity_ ? ToBt(PhysicsWorld::Instance().gravity()) : btVector3(0, 0, 0));
  b.setDamping(DampingFor(drag_), DampingFor(angularDrag_));
  const auto c = constraints_;
  // A factor of 0 removes forces and impulses along that world axis; 1 lets them through.
  b.setLinearFactor(btVector3(Has(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                              Has(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                              Has(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
  b.setAngularFactor(btVector3(Has(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                               Has(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                               Has(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  // No sleeping under the step's thresholds (slow cars must still be driven).
  b.setSleepingThresholds(0.01f, 0.01f);
  // A kinematic body keeps DISABLE_DEACTIVATION here, since activate does not replace that state.
  b.activate(true);
}

void Rigidbody::SetMass(float m) {
  // Zero mass would make the Bullet body static, so a tiny positive mass is the least allowed.
  mass_ = std::max(1e-7f, m);
  // At once, so forces added before the next step already see the new mass.
  ApplySettings();
}
void Rigidbody::SetDrag(float d) {
  drag_ = std::max(0.0f, d);
  // Bullet sets both dampings in one call, so the angular one is passed again unchanged.
  body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
}
void Rigidbody::SetUseGravity(bool g) {
  useGravity_ = g;
  body_->setGravity(g ? ToBt(PhysicsWorld::Instance().gravity()) : btVector3(0, 0, 0));
  body_->activate(true);
}
void Rigidbody::SetIsKinematic(bool k) {
  // Setting the same value again must not wake the body or clear a kinematic one's velocities
  // through ApplySettings.
  if (k == isKinematic_) return;
  isKinematic_ = k;
  ApplySettings();
  PhysicsWorld::Instance().MarkChanged(this);
}
void Rigidbody::SetDetectCollisions(bool on) {
  if (on == detectCollisions_) return;
  detectCollisions_ = on;
  PhysicsWorld::Instance().MarkChanged(this);
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  ApplySettings();
}
void Rigidbody::SetCenterOfMass(const Vector3& c) {
  centerOfMass_ = c;
  centerOfMassSet_ = true;
  PhysicsWorld::Instance().MarkChanged(this);
}
Vector3 Rigidbody::worldCenterOfMass() const { return FromBt(body_->getCenterOfMassPosition()); }

Vector3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }
void Rigidbody::SetVelocity(const Vector3& v) {
  if (isKinematic_) return;
  body_->setLinearVelocity(ToBt(v));
  body_->activate(true);
}
Vector3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }
void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (isKinematic_) return;
  body_->setAngularVelocity(ToBt(w));
  ClampSpin();
  body_->activate(true);
}
void Rigidbody::SetMaxAngularVelocity(float w) {
  maxAngularVelocity_ = std::max(0.0f, w);
  ClampSpin();
}
// Scales the whole vector, so the spin axis stays and only the speed drops: at a limit of 7, (0,
// 14, 0) becomes (0, 7, 0). The step calls it for each non-kinematic body whenever poses are
// written back, which also catches spin gained from torques and contacts.
void Rigidbody::ClampSpin() {
  const btVector3 w = body_->getAngularVelocity();
  const btScalar len = w.length();
  if (len > maxAngularVelocity_ && len > 0) body_->setAngularVelocity(w * (maxAngularVelocity_ / len));
}
// Takes a world point and adds the spin's share to the linear velocity, with the arm measured from
// the centre of mass. WheelSubSteps relies on it to see how far a wheel travels.
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
  return FromBt(body_->getVelocityInLocalPoint(ToBt(p) - body_->getCenterOfMassPosition()));
}

// Read from the Bullet body and not from the Transform, so the two can differ until poses are
// synced.
Vector3 Rigidbody::position() const {
  Vector3 p;
  Quaternion q;
  ObjectPose(body_->getWorldTransform(), p, q);
  return p;
}
Quaternion Rigidbody::rotation() const {
  Vector3 p;
  Quaternion q;
  ObjectPose(body_->getWorldTransform(), p, q);
  return q;
}

// For an object at the origin, unrotated, with its centre of mass at (0, -0.5, 0), the Bullet body
// is placed at (0, -0.5, 0).
btTransform Rigidbody::BodyPose(const Vector3& p, const Quaternion& q) const {
  return btTransform(ToBt(turned_ ? q * principal_ : q), ToBt(p + q * centerOfMass_));
}
// Exact reverse of BodyPose. The principal turn has to come off first, because centerOfMass_ is
// given in the object's own axes and is rotated by q on the last line.
void Rigidbody::ObjectPose(const btTransform& pose, Vector3& p, Quaternion& q) const {
  q = FromBt(pose.getRotation());
  if (turned_) q = q * Quaternion::Inverse(principal_);
  p = FromBt(pose.getOrigin()) - q * centerOfMass_;
}

void Rigidbody::MovePosition(const Vector3& p) {
  // The target is a full pose, so the first call of a pair fills in the current rotation. With a
  // target already waiting, its rotation is kept, and MovePosition and MoveRotation combine in
  // either order.
  if (!hasMoveTarget_) moveRotation_ = transform() ? transform()->rotation() : rotation();
  movePosition_ = p;
  hasMoveTarget_ = true;
  PhysicsWorld::Instance().MarkMoveTarget();
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!hasMoveTarget_) movePosition_ = transform() ? transform()->position() : position();
  moveRotation_ = q;
  hasMoveTarget_ = true;
  PhysicsWorld::Instance().MarkMoveTarget();
}

// Force and Acceleration add up in Bullet until the step uses them; Impulse and VelocityChange
// alter the velocity at once. The two modes that ignore mass multiply by it here to cancel
// Bullet's division.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *body_;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(ToBt(f) * mass_);
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(ToBt(f));
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(ToBt(f) * mass_);
      break;
  }
  b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *body_;
  // Setting the angular velocity directly bypasses Bullet's angular factor, so the two modes doing
  // that apply it themselves to respect frozen axes.
  const btVector3 factor = b.getAngularFactor();
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(ToBt(t));
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(ToBt(t));
      break;
    // Mass-independent modes change the angular velocity directly.
    case ForceMode::Acceleration:
      // Acts at once, for one whole fixed step: 10 about an axis with a step of 0.02 adds 0.2 to
      // the spin.
      b.setAngularVelocity(b.getAngularVelocity() + ToBt(t) * factor * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + ToBt(t) * factor);
      break;
  }
  ClampSpin();  // impulses and velocity changes act now; forces are cut after the step
  b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody& b = *body_;
  // Bullet wants the arm from the centre of mass in world axes; a force off that point also turns
  // the body.
  const btVector3 rel = ToBt(p) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b.applyForce(ToBt(f), rel);
      break;
    case ForceMode::Acceleration:
      b.applyForce(ToBt(f) * mass_, rel);
      break;
    case ForceMode::Impulse:
      b.applyImpulse(ToBt(f), rel);
      break;
    case ForceMode::VelocityChange:
      b.applyImpulse(ToBt(f) * mass_, rel);
      break;
  }
  ClampSpin();
  b.activate(true);
}

// The push falls off linearly with distance: force 100 and radius 10 at distance 4 gives 60, and
// nothing is left at the edge. A radius of zero or less returns early, which also avoids dividing
// by it.
void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (isKinematic_ || radius <= 0.0f) return;
  const Vector3 com = worldCenterOfMass();
  // Lowering the origin tilts the push upwards. Only the direction uses it; range and falloff are
  // measured from the real position.
  const Vector3 origin = position - Vector3::up * upwardsModifier;
  Vector3 d = com - origin;
  const float dist = (com - position).magnitude();
  if (dist > radius) return;
  const float len = d.magnitude();
  // At the origin itself there is no direction to normalise, so the push goes straight up.
  if (len < 1e-6f)
    d = Vector3::up;
  else
    d = d * (1.0f / len);
  AddForce(d * (force * (1.0f - dist / radius)), mode);
}

bool Rigidbody::IsSleeping() const { return !body_->isActive(); }
void Rigidbody::WakeUp() { body_->activate(true); }
void Rigidbody::Sleep() {
  // The next force, velocity change or WakeUp on the body ends the sleep.
  if (!isKinematic_) body_->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
