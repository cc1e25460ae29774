#pragma once
// The wheel set of the car body: four or six wheel colliders found by name, of which the rearmost
// axle drives. The others roll free, so the car goes where its rear wheels push it.
#include <array>

#include "game/vehicles/IWheels.h"
#include "game/vehicles/WheelDrive.h"
#include "platform/anim/LineRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelFrictionCurve.h"

namespace game {

class Car;

class CarWheels : public IWheels {
 public:
  static constexpr int maxWheelCount = 6;
  // Collider and model names by slot; even slots are left wheels, slots 4 and 5 a third axle.
  static constexpr std::array<const char*, maxWheelCount> kColliderNames = {
      "front_left_collider", "front_right_collider", "rear_left_collider",
      "rear_right_collider", "rear_left_collider_1", "rear_right_collider_1"};
  static constexpr std::array<const char*, maxWheelCount> kModelNames = {
      "front_left_model", "front_right_model", "rear_left_model",
      "rear_right_model", "rear_left_model_1", "rear_right_model_1"};
  static constexpr float kTrackDelay = 3.0f;  // a finished tyre track stays this long

  // Built once the car has its body node "trunk" (a direct child of the car object).
  explicit CarWheels(Car& car);

  Car* car;
  std::array<engine::Handle<engine::WheelCollider>, maxWheelCount> wheelColliderArray;
  std::array<engine::Handle<engine::WheelCollider>, 2> driveColliderArray;
  std::array<engine::Handle<engine::Transform>, maxWheelCount> wheelModelTransArray;
  std::array<float, maxWheelCount> wheelOffsetAngle{};
  std::array<engine::Handle<engine::LineRenderer>, maxWheelCount> mTireTraces;
  float driveAverageFactor = 0.5f;
  engine::WheelFrictionCurve srcFrowardFrictionCurve;
  engine::WheelFrictionCurve srcSidewaysFrictionCurve;
  engine::WheelFrictionCurve zeroFrictionCurve;
  float wheelModelZOffset = 0;

  void SyncWheelModel(float deltaTime, bool frontZ) override;
  void PlayTireTrace(bool force) override;
  bool IsFrontGrounded(bool needAll) override;
  bool IsFly() override;
  bool IsInAcceleratorProps(MapPropsAccelerator*& accObj, engine::Vector3& normal) override;
  void ZeroTorque() override;
  void Brake() override;
  void AdjustRPM() override;
  void SetActive(bool active) override;
  void Death() override;
  bool AllGround() override;
  // At least one wheel touches the ground.
  bool AnyGround() const;

  // The drive with explicit values (AdjustRPM reads them from the car).
  void AdjustRPM(const WheelDrive& values);
  // Brake with an explicit brake torque (Brake reads it from the car).
  void Brake(float maxBrakeTorque);

 private:
  engine::Transform* trunk() const;
  void EndTrack(int slot);
  engine::Handle<engine::Transform> _trunk;
};

}  // namespace game
