/*
 * Turns a snapshot of the car's drive state into torque, brake and grip on the wheels it is given.
 * Of copies the car's values, TargetSpeed and MotorTorque derive speed and torque from them, and
 * Apply writes the result to the wheels. Empty handles are skipped, so a set with missing wheels
 * still works.
 */
#include "game/vehicles/WheelDrive.h"

#include "game/core/Layers.h"
#include "game/level/props/MapPropsAccelerator.h"
#include "game/vehicles/Car.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float kRpmToSpeed = 0.05f;
constexpr float kCoastTorqueFactor = 0.3f;
}  // namespace

// A boost wins over coasting. A maxRPM of 600 means 30 units per second.
float WheelDrive::TargetSpeed() const {
  float rpm = idlingDrive ? idleRPM : maxRPM;
  if (isAccelerating) rpm = accelerateMaxRPM;
  return rpm * kRpmToSpeed;
}

float WheelDrive::MotorTorque(float vz) const {
  // At exactly the target speed the motor still pushes: the car settles just above it.
  if (vz > TargetSpeed()) return 0;
  // Also taken while coasting: a boost is not cut by kCoastTorqueFactor.
  if (isAccelerating) return accelerateMaxMotorTorque;
  return (idlingDrive ? kCoastTorqueFactor : 1.0f) * maxMotorTorque;
}

void WheelDrive::Apply(WheelSpan wheels, float vz, float motorShare, float damping,
                       float waitBrakeShare) const {
  // This path leaves the damping rate as it was.
  if (!drive) {
    Brake(wheels, maxBrakeTorque * waitBrakeShare);
    return;
  }
  const bool over = vz > TargetSpeed();
  const float motor = MotorTorque(vz) * motorShare;
  for (auto& h : wheels) {
    engine::WheelCollider* w = h.Get();
    if (!w) continue;
    w->wheelDampingRate = damping;
    w->motorTorque = motor;
    // Written on each call, so that a brake set earlier by Brake is released. Above the target
    // speed a car that is not coasting gets no brake, only a motor torque of 0.
    w->brakeTorque = over && idlingDrive ? maxBrakeTorque * 0.5f : 0.0f;
  }
}

void WheelDrive::Brake(WheelSpan wheels, float brakeTorque) {
  for (auto& h : wheels) {
    if (engine::WheelCollider* w = h.Get()) {
      w->brakeTorque = brakeTorque;
      w->motorTorque = 0;
    }
  }
}

void WheelDrive::SetFriction(WheelSpan wheels, const engine::WheelFrictionCurve& forward,
                             const engine::WheelFrictionCurve& sideways) {
  for (auto& h : wheels) {
    if (engine::WheelCollider* w = h.Get()) {
      w->forwardFriction = forward;
      w->sidewaysFriction = sideways;
    }
  }
}

// The wheels keep the zero curves until SetFriction writes others; Apply does not touch friction.
void WheelDrive::ZeroTorque(WheelSpan wheels, const engine::WheelFrictionCurve& zero) {
  for (auto& h : wheels) {
    if (engine::WheelCollider* w = h.Get()) {
      w->brakeTorque = 0;
      w->motorTorque = 0;
      w->forwardFriction = zero;
      w->sidewaysFriction = zero;
    }
  }
}

WheelDrive WheelDrive::Of(const Car& car) {
  WheelDrive d;
  d.drive = car.drive();
  d.idlingDrive = car.idlingDrive();
  d.isAccelerating = car.isAccelerating();
  d.idleRPM = car.idleRPM();
  d.maxRPM = car.maxRPM();
  d.accelerateMaxRPM = car.accelerateMaxRPM();
  d.maxMotorTorque = car.maxMotorTorque();
  d.accelerateMaxMotorTorque = car.accelerateMaxMotorTorque();
  d.maxBrakeTorque = car.maxBrakeTorque();
  return d;
}

// With no wheel present this is true, while AnyGrounded is false.
bool WheelDrive::AllGrounded(std::span<const engine::Handle<engine::WheelCollider>> wheels) {
  for (auto& h : wheels)
    if (engine::WheelCollider* w = h.Get(); w && !w->isGrounded()) return false;
  return true;
}

bool WheelDrive::AnyGrounded(std::span<const engine::Handle<engine::WheelCollider>> wheels) {
  for (auto& h : wheels)
    if (engine::WheelCollider* w = h.Get(); w && w->isGrounded()) return true;
  return false;
}

// Both outputs are written only on success, so a caller that tries wheel after wheel keeps its
// defaults until one matches.
bool WheelDrive::OnAccelerator(const engine::WheelCollider& wheel, MapPropsAccelerator*& accObj,
                               engine::Vector3& normal) {
  engine::WheelHit hit;
  if (!wheel.isGrounded() || !wheel.GetGroundHit(hit)) return false;
  // The contact is from the last fixed step; what it touched may have been destroyed since.
  engine::Collider* ground = hit.collider.Get();
  if (!ground || ground->gameObject()->layer() != Layers::Acceleration) return false;
  normal = hit.normal;
  accObj = ground->GetComponent<MapPropsAccelerator>();
  return true;
}

}  // namespace game
