#pragma once
// The robot's two wheel colliders: it rolls on them like a two-wheeled cart. They have no visible
// models and leave no tracks.
#include <array>

#include "game/vehicles/IWheels.h"
#include "game/vehicles/WheelDrive.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelFrictionCurve.h"

namespace game {

class Car;

class RobotWheels : public IWheels {
 public:
  static constexpr std::array<const char*, 2> kColliderNames = {"robot_wheel_collider_l",
                                                                "robot_wheel_collider_r"};

  // Built once the robot body hangs under the car.
  explicit RobotWheels(Car& car);

  Car* car;
  std::array<engine::Handle<engine::WheelCollider>, 2> wheelColliderArray;
  std::array<engine::Handle<engine::Transform>, 2> wheelModelTransArray;  // never filled
  engine::WheelFrictionCurve srcFrowardFrictionCurve;
  engine::WheelFrictionCurve srcSidewaysFrictionCurve;
  engine::WheelFrictionCurve zeroFrictionCurve;
  float wheelModelZOffset = 0;

  void SyncWheelModel(float, bool) override {}
  void PlayTireTrace(bool) override {}
  bool IsFrontGrounded(bool needAll) override;
  bool IsFly() override;
  bool IsInAcceleratorProps(MapPropsAccelerator*& accObj, engine::Vector3& normal) override;
  void ZeroTorque() override;
  void Brake() override;
  void AdjustRPM() override;
  void SetActive(bool active) override;
  void Death() override {}
  bool AllGround() override;

  void AdjustRPM(const WheelDrive& values);
  void Brake(float maxBrakeTorque);
};

}  // namespace game
