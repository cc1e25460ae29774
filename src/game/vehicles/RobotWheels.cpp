/*
 * Finds the robot's two wheel colliders under the car and puts torque, brake and friction on them
 * through the shared WheelDrive helpers. AdjustRPM writes the driving friction again on each call,
 * which undoes the zero curves left by ZeroTorque. A collider that was not found stays an empty
 * handle and is skipped.
 */
#include "game/vehicles/RobotWheels.h"

#include "game/core/Layers.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float kDriveStiffness = 8;
constexpr float kWaitBrakeShare = 0.35f;
constexpr float kDriveDamping = 2;
}  // namespace

RobotWheels::RobotWheels(Car& owner) : car(&owner) {
  for (int slot = 0; slot < 2; ++slot) {
    if (engine::GameObject* g =
            ResHelper::FindGameObjectByNameInAllChildren(owner.gameObject(), kColliderNames[slot])) {
      wheelColliderArray[slot] = g->GetComponent<engine::WheelCollider>();
      g->SetLayer(Layers::Wheel);
    }
  }
  zeroFrictionCurve = {0, 0, 0, 0, 0};
  if (engine::WheelCollider* left = wheelColliderArray[0].Get())
    srcFrowardFrictionCurve = left->forwardFriction;
  // Replaces the collider's own stiffness; the rest of the forward curve comes from the left wheel
  // and serves both wheels.
  srcFrowardFrictionCurve.stiffness = kDriveStiffness;
  // All zero, so the wheels give no sideways grip even while driving.
  srcSidewaysFrictionCurve = {0, 0, 0, 0, 0};
}

void RobotWheels::AdjustRPM() { AdjustRPM(WheelDrive::Of(*car)); }

void RobotWheels::AdjustRPM(const WheelDrive& values) {
  WheelDrive::SetFriction(wheelColliderArray, srcFrowardFrictionCurve, srcSidewaysFrictionCurve);
  // Share 1 gives each wheel the full motor torque; without drive a maxBrakeTorque of 1000 becomes
  // 350 per wheel.
  values.Apply(wheelColliderArray, car->velocity().z, 1, kDriveDamping, kWaitBrakeShare);
}

void RobotWheels::ZeroTorque() { WheelDrive::ZeroTorque(wheelColliderArray, zeroFrictionCurve); }

void RobotWheels::Brake() { Brake(car->maxBrakeTorque()); }

void RobotWheels::Brake(float maxBrakeTorque) {
  WheelDrive::Brake(wheelColliderArray, maxBrakeTorque * 0.5f);
}

void RobotWheels::SetActive(bool active) {
  for (auto& h : wheelColliderArray)
    if (engine::WheelCollider* w = h.Get()) w->gameObject()->SetActive(active);
}

bool RobotWheels::IsFrontGrounded(bool) {
  for (auto& h : wheelColliderArray)
    if (engine::WheelCollider* w = h.Get(); w && w->isGrounded()) return true;
  return false;
}

// With no collider present this reports flying, although AllGround reports true.
bool RobotWheels::IsFly() { return !IsFrontGrounded(false); }

bool RobotWheels::AllGround() { return WheelDrive::AllGrounded(wheelColliderArray); }

bool RobotWheels::IsInAcceleratorProps(MapPropsAccelerator*& accObj, engine::Vector3& normal) {
  normal = engine::Vector3::up;
  accObj = nullptr;
  for (auto& h : wheelColliderArray) {
    engine::WheelCollider* w = h.Get();
    if (w && WheelDrive::OnAccelerator(*w, accObj, normal)) return true;
  }
  return false;
}

}  // namespace game
