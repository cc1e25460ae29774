#pragma once
// One of a car's wheel sets (the car body's or the robot's). Only the set of the current form is
// driven; the car talks to it through this interface so that both forms drive the same way.
#include "platform/core/Vector3.h"

namespace game {

class MapPropsAccelerator;

class IWheels {
 public:
  virtual ~IWheels() = default;

  // Puts the visible wheel models where the colliders are; frontZ turns the front wheels back
  // towards the direction of travel.
  virtual void SyncWheelModel(float deltaTime, bool frontZ) = 0;
  // Tyre tracks of the player's car; force draws them whatever the wheels do.
  virtual void PlayTireTrace(bool force) = 0;
  virtual bool IsFrontGrounded(bool needAll) = 0;
  virtual bool IsFly() = 0;
  // True when a grounded wheel stands on an accelerator surface; accObj is the ramp's prop (may be
  // null) and normal the surface normal (world up when false).
  virtual bool IsInAcceleratorProps(MapPropsAccelerator*& accObj, engine::Vector3& normal) = 0;
  // No motor, no brake, no grip: the car slides freely while out of control.
  virtual void ZeroTorque() = 0;
  virtual void Brake() = 0;
  // Motor and brake torque from the car's target speed; called every frame.
  virtual void AdjustRPM() = 0;
  virtual void SetActive(bool active) = 0;
  // Throws the wheels off the wreck.
  virtual void Death() = 0;
  virtual bool AllGround() = 0;
};

}  // namespace game
