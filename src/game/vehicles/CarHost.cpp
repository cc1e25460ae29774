#include "game/vehicles/CarHost.h"

#include <limits>
#include <vector>

#include "game/res/ResHelper.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/IWheels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {
using engine::Mathf;
using engine::Vector3;

constexpr float kOutOfControlPerImpact = 0.02f;
constexpr float kAheadWidth = 0.5f;  // |local x| below this counts as straight ahead or behind
constexpr float kBounceKeep = 0.2f;
}  // namespace

// Example: r = (0, 0, -10), l = (0.2, 0, 4) and other speed z = 20 give s = 100, 2 of lost
// control, pz = -5 and a new z of 20 + 0.6 + 5 = 25.6.
CarHost::Shove CarHost::BeginShove(const Vector3& r, const Vector3& l, const Vector3& otherVelocity) {
  Shove shove;
  const float s = r.sqrMagnitude();
  shove.outOfControlTime = kOutOfControlPerImpact * s;
  float px = Mathf::Clamp(0.5f * r.x, -1.0f, 1.0f);
  const float pz = Mathf::Clamp(0.5f * r.z, -8.0f, 8.0f);
  Vector3 v = otherVelocity;
  if (Mathf::Abs(l.x) < kAheadWidth) {
    if (l.z > 0) v.z += Mathf::Clamp(0.03f * v.z, -2.0f, 2.0f);
    // Cleared before both later uses, so a car straight ahead or behind is not pushed sideways and
    // the host's steering target stays put.
    px = 0;
  }
  shove.otherVelocity = {Mathf::Clamp(v.x - px, -10.0f, 10.0f), v.y, v.z - pz};
  if (s > kHardShove) {
    shove.targetXDelta = Mathf::Clamp(0.2f * px, -0.5f, 0.5f);
    shove.sound = true;
  }
  shove.effect = s > kEffectShove;
  return shove;
}

// The caller writes the result back as the car's velocity, so the gain compounds over repeated
// calls: 15 becomes 15.15, and from 20 upward each call adds 0.2.
Vector3 CarHost::StayPush(const Vector3& l, const Vector3& otherVelocity) {
  Vector3 v = otherVelocity;
  if (Mathf::Abs(l.x) < kAheadWidth && l.z > 0) v.z += Mathf::Clamp(0.01f * v.z, -0.2f, 0.2f);
  return v;
}

// Example: rising at 3 after a cached 1 gives 0.6, while rising at 1 after a cached 2, or falling,
// is left as it is.
float CarHost::DampedBounceY(float vy, float cachedY, bool hostFlying, bool otherFlying) {
  if (hostFlying && otherFlying) return vy;
  return vy > 0 && vy > cachedY ? vy * kBounceKeep : vy;
}

void CarHost::Stop(bool keepVel) {
  Car::Stop(keepVel);
  drive_ = false;
}

void CarHost::FixedUpdate() {
  Car::FixedUpdate();
  // Taken after the base update, so it includes any velocity change made there.
  cacheCurRigVel = velocity();
}

// Tries the body's own object first, then the parents of the object that was hit. Null means no
// computer car, and the handlers ignore the contact.
CarAI* CarHost::ComputerCarOf(const engine::Collision& collision) {
  if (collision.rigidbody)
    if (auto* ai = collision.rigidbody->GetComponent<CarAI>()) return ai;
  return collision.gameObject ? collision.gameObject->GetComponentInParent<CarAI>(true) : nullptr;
}

void CarHost::AdjustCarCollisionVelY(CarAI& carAI) {
  engine::Rigidbody* rb = body();
  if (!rb) return;
  IWheels* mine = wheels();
  IWheels* theirs = carAI.wheels();
  // A car without a wheel set counts as not flying, so its bounce is damped.
  const bool hostFlying = mine && mine->IsFly();
  const bool otherFlying = theirs && theirs->IsFly();
  Vector3 v = rb->velocity();
  v.y = DampedBounceY(v.y, cacheCurRigVel.y, hostFlying, otherFlying);
  rb->SetVelocity(v);
}

void CarHost::OnCollisionEnter(const engine::Collision& collision) {
  Car::OnCollisionEnter(collision);
  if (IsDead()) return;
  CarAI* other = ComputerCarOf(collision);
  if (!other || other->IsDead()) return;
  engine::Rigidbody* otherBody = other->GetComponent<engine::Rigidbody>();
  if (!otherBody) return;
  const Vector3 local = transform()->InverseTransformPoint(other->transform()->position());
  const Shove shove = BeginShove(collision.relativeVelocity, local, otherBody->velocity());
  other->OnOutControlEnter(shove.outOfControlTime);
  otherBody->SetVelocity(shove.otherVelocity);
  AdjustCarCollisionVelY(*other);
  if (shove.sound) {
    SetTargetX(targetX() + shove.targetXDelta);
    ResHelper::PlaySound(kShoveSoundId);
  }
  if (shove.effect && collision.contactCount() > 0) {
    const engine::ContactPoint c = collision.GetContact(0);
    ResHelper::PlayEffect(kCrashEffect, c.point, engine::Quaternion::LookRotation(-c.normal),
                          kCrashEffectLifetime);
  }
  if (!isDelayStop) ResHelper::Haptic(engine::HapticImpulse::Medium);
}

void CarHost::OnCollisionStay(const engine::Collision& collision) {
  Car::OnCollisionStay(collision);
  if (IsDead()) return;
  CarAI* other = ComputerCarOf(collision);
  if (!other || other->IsDead()) return;
  engine::Rigidbody* otherBody = other->GetComponent<engine::Rigidbody>();
  if (!otherBody) return;
  const Vector3 local = transform()->InverseTransformPoint(other->transform()->position());
  otherBody->SetVelocity(StayPush(local, otherBody->velocity()));
  AdjustCarCollisionVelY(*other);
  other->OnOutControlEnter(kOutOfControlPerImpact * collision.relativeVelocity.sqrMagnitude());
}

CarHost::ZSpan CarHost::ColliderZSpan() {
  const uint64_t structure = gameObject()->subtreeChanges();
  const uint64_t epoch = engine::PhysicsWorld::Instance().queryEpoch();
  if (!spanListed_ || spanStructure_ != structure) {
    spanListed_ = true;
    spanStructure_ = structure;
    spanMeasured_ = false;
    thread_local std::vector<engine::Collider*> found;  // kept from one call to the next
    found.clear();
    gameObject()->GetComponentsInChildren(found, true);
    spanColliders_.assign(found.begin(), found.end());
  }
  if (!spanMeasured_ || spanEpoch_ != epoch) {
    spanMeasured_ = true;
    spanEpoch_ = epoch;
    span_ = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const engine::Handle<engine::Collider>& handle : spanColliders_) {
      const engine::Collider* c = handle.Get();
      if (!c) continue;
      const engine::Bounds b = c->bounds();
      span_.lo = Mathf::Min(span_.lo, b.min().z);
      span_.hi = Mathf::Max(span_.hi, b.max().z);
    }
  }
  return span_;
}

}  // namespace game
