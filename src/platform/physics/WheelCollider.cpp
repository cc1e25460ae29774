/*
 * Each fixed step a wheel casts one ray down its suspension, turns the compression into a load on
 * the body above it, and turns the slip between tyre and ground into friction forces limited by
 * that load. Simulate does this work and keeps compression, spin and the last hit for the next
 * step. The pose, rpm and ground-hit getters only read that state, so between steps they show the
 * last step's result.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayTest.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
using namespace physics_detail;

namespace {
constexpr float kPi = 3.14159265358979f;
// Below this ground speed slips are measured against it, so a car at rest does not see huge slips.
constexpr float kSlipSpeedFloor = 1.0f;
constexpr int kSpinSubSteps = 8;
// Largest share of the slip speed that friction may take out of the wheel's share of the body in
// one step, forwards and sideways alike. With a share of 300 kg, 0.1 m/s of slip and a 0.02 s step
// the limit is 0.5 * 300 * 0.1 / 0.02 = 750 N.
constexpr float kGrip = 0.5f;

float Sign(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }
}  // namespace

// The sign of the slip is dropped, so callers put the direction back. With the default curve, slip
// 0.2 gives t = 0.5 and 0.75, and slip 0.6 gives u = 0.5 and again 0.75, halfway down from 1 to
// 0.5.
float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::abs(slip);
  if (s <= 0.0f) return 0.0f;
  // Without a rising part the curve is a step at asymptoteSlip; this also keeps the division below
  // from dividing by zero.
  if (extremumSlip <= 0.0f) return s < asymptoteSlip ? extremumValue : asymptoteValue;
  if (s < extremumSlip) {
    const float t = s / extremumSlip;
    return extremumValue * t * (2.0f - t);  // rises with a slope, flat at the extremum
  }
  if (asymptoteSlip <= extremumSlip || s >= asymptoteSlip) return asymptoteValue;
  const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
  return extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
}

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() { PhysicsWorld::Instance().Remove(this); }
void WheelCollider::OnEnable() { PhysicsWorld::Instance().Add(this); }
void WheelCollider::OnDisable() {
  PhysicsWorld::Instance().Remove(this);
  // Besides making GetGroundHit fail, this makes the first step after enabling again count as a
  // landing, so the old compression does not feed the damper.
  grounded_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * kPi); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  Transform* t = transform();
  // Full compression puts the wheel centre at the suspension top, none puts it suspensionDistance
  // below.
  const float drop = suspensionDistance - compression_;
  position = t->TransformPoint(center) - t->up() * drop;
  rotation = t->rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up) *
             Quaternion::AngleAxis(spinDegrees_, Vector3::right);
}

void WheelCollider::Simulate(float dt) {
  Rigidbody* rb = stepBody_ ? stepBody_ : attachedRigidbody();
  // The floors on radius and inertia keep the divisions further down finite.
  const float r = std::max(1e-3f, radius);
  const float inertia = std::max(1e-4f, 0.5f * mass * r * r);
  const float d = std::max(0.0f, suspensionDistance);
  if (!rb || dt <= 0.0f) return;
  Transform* t = transform();
  const Vector3 up = t->up();
  const Vector3 top = t->TransformPoint(center);
  // Reaches the bottom of the tyre at full extension, so a hit at the very end means zero
  // compression.
  const float length = d + r;
  PhysicsWorld& world = PhysicsWorld::Instance();
  const btVector3 from = ToBt(top), to = ToBt(top - up * length);
  const int mask = static_cast<int>(PhysicsLayers::Instance().CollisionMask(gameObject()->layer()));
  // The wheel's own body and triggers are not ground.
  ClosestRay ray(from, to, mask, false);
  ray.skip = rb->body_.get();
  RayTest(world, from, to, ray);

  const bool wasGrounded = grounded_;
  grounded_ = ray.hasHit();
  float forwardForce = 0.0f;
  if (!grounded_) {
    compression_ = 0.0f;
    hit_ = WheelHit{};
  } else {
    const float dist = static_cast<float>(ray.m_closestHitFraction) * length;
    // With radius 0.5 and travel 0.3, a hit at 0.6 of the 0.8 length gives 0.2. Ground nearer than
    // the radius counts as full compression.
    const float compression = std::clamp(length - dist, 0.0f, d);
    // On landing there is no earlier compression to compare with; measuring from zero would give
    // the damper a false jolt.
    const float compressionSpeed = wasGrounded ? (compression - compression_) / dt : 0.0f;
    compression_ = compression;
    int wheels = stepWheels_;
    if (!stepBody_) {
      thread_local std::vector<WheelCollider*> siblings;  // kept from one call to the next
      siblings.clear();
      rb->gameObject()->GetComponentsInChildren(siblings);
      for (WheelCollider* w : siblings)
        if (w->isActiveAndEnabled()) ++wheels;
    }
    const float sprungMass = rb->mass() / static_cast<float>(std::max(1, wheels));
    // Preloaded so that the static load alone holds the wheel at the target position.
    const float g = world.gravity().magnitude();
    // Clamped at zero because the suspension can push the body off the ground but not pull it
    // down.
    const float load = std::max(
        0.0f, sprungMass * g + suspensionSpring.spring * (compression - suspensionSpring.targetPosition * d) +
                  suspensionSpring.damper * compressionSpeed);
    const Vector3 normal = FromBt(ray.m_hitNormalWorld).normalized();
    const Vector3 point = FromBt(ray.m_hitPointWorld);
    const Vector3 heading =
        t->rotation() * (Quaternion::AngleAxis(steerAngle, Vector3::up) * Vector3::forward);
    Vector3 fwd = Vector3::ProjectOnPlane(heading, normal);
    fwd = fwd.magnitude() > 1e-5f ? fwd.normalized() : Vector3::forward;
    const Vector3 side = Vector3::Cross(normal, fwd);
    Vector3 v = rb->GetPointVelocity(point);
    Collider* ground = world.ColliderOf(ray.m_collisionObject, ray.child);
    // Slip is measured relative to the ground's own body, so a wheel resting on a moving platform
    // sees none.
    if (ground)
      if (Rigidbody* gb = ground->attachedRigidbody(); gb && gb != rb) v = v - gb->GetPointVelocity(point);
    const float vf = Vector3::Dot(v, fwd);
    const float vs = Vector3::Dot(v, side);
    const float slipSpeed = std::max(std::abs(vf), kSlipSpeedFloor);

    // The spin against the road is stiff: sub-steps, and the road may pull the spin to rolling
    // speed but never past it.
    const float h = dt / kSpinSubSteps;
    const float rolling = vf / r;
    float forwardSlip = 0.0f;
    for (int i = 0; i < kSpinSubSteps; ++i) {
      // Positive when the tyre runs faster than the ground, which pushes the body forward.
      forwardSlip = (angularVelocity_ * r - vf) / slipSpeed;
      float ff = Sign(forwardSlip) * forwardFriction.Evaluate(forwardSlip) * forwardFriction.stiffness * load;
      // Explicit friction overshoots at low speed: take at most half the slip speed out of the body's
      // share per step.
      const float maxForward = kGrip * sprungMass * std::abs(angularVelocity_ * r - vf) / dt;
      ff = std::clamp(ff, -maxForward, maxForward);
      const float free = angularVelocity_ + h * (motorTorque - wheelDampingRate * angularVelocity_) / inertia;
      float next = free - h * ff * r / inertia;
      // A change of sign means friction carried the spin past rolling speed. The spin stops there,
      // and the force becomes just what that took: 0.1 rad/s at inertia 2.5, radius 0.5 and h
      // 0.0025 gives 200 N.
      if ((free - rolling) * (next - rolling) < 0.0f) {
        next = rolling;
        ff = (free - rolling) * inertia / (h * r);
      }
      const float brake = h * std::max(0.0f, brakeTorque) / inertia;
      // The brake can stop the spin but not reverse it.
      next = std::abs(next) <= brake ? 0.0f : next - Sign(next) * brake;
      angularVelocity_ = next;
      // The body gets the mean of the sub-step forces, as it is pushed once for the whole step.
      forwardForce += ff / kSpinSubSteps;
    }
    const float sidewaysSlip = vs / slipSpeed;
    float sideForce = -Sign(vs) * sidewaysFriction.Evaluate(sidewaysSlip) * sidewaysFriction.stiffness * load;
    // Never more than stops the sideways motion of this wheel's share of the body in one step.
    const float maxSide = kGrip * sprungMass * std::abs(vs) / dt;
    sideForce = std::clamp(sideForce, -maxSide, maxSide);

    rb->AddForceAtPosition(normal * load, point + up * forceAppPointDistance);
    rb->AddForceAtPosition(fwd * forwardForce + side * sideForce, point + up * forceAppPointDistance);
    hit_.point = point;
    hit_.normal = normal;
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.force = load;
    hit_.forwardSlip = forwardSlip;
    hit_.sidewaysSlip = sidewaysSlip;
    hit_.collider = ground;
  }
  // In the air no road force acts on the spin, so one full step of motor, damping and brake is
  // enough.
  if (!grounded_) {
    const float free = angularVelocity_ + dt * (motorTorque - wheelDampingRate * angularVelocity_) / inertia;
    const float brake = dt * std::max(0.0f, brakeTorque) / inertia;
    angularVelocity_ = std::abs(free) <= brake ? 0.0f : free - Sign(free) * brake;
  }
  spinDegrees_ = std::fmod(spinDegrees_ + angularVelocity_ * dt * 180.0f / kPi, 360.0f);
}

}  // namespace engine
