#pragma once
// The values a wheel set turns into motor and brake torque, read from its car once per frame.
// Target speeds are in the tables' "RPM" form (units per second x 20).
#include <span>

#include "platform/core/Handle.h"
#include "platform/physics/WheelCollider.h"

namespace game {

using WheelSpan = std::span<engine::Handle<engine::WheelCollider>>;

class Car;
class MapPropsAccelerator;

struct WheelDrive {
  bool drive = false;           // motor on
  bool idlingDrive = false;     // coasting: finger lifted
  bool isAccelerating = false;  // a boost runs
  float idleRPM = 0;
  float maxRPM = 0;  // with the car's bonuses
  float accelerateMaxRPM = 0;
  float maxMotorTorque = 0;
  float accelerateMaxMotorTorque = 0;
  float maxBrakeTorque = 0;

  // Target forward speed in units per second.
  float TargetSpeed() const;
  // Motor torque a drive wheel gets at forward speed vz before it is shared between wheels.
  float MotorTorque(float vz) const;

  // One frame of torque on the drive wheels: without drive they brake with `waitBrakeShare` of the
  // brake torque; driving, each gets `motorShare` of the motor torque at damping rate `damping`, and
  // coasting above the target speed brakes with half the brake torque.
  void Apply(WheelSpan wheels, float vz, float motorShare, float damping, float waitBrakeShare) const;

  static WheelDrive Of(const Car& car);

  // Brake torque on, motor off.
  static void Brake(WheelSpan wheels, float brakeTorque);
  static void SetFriction(WheelSpan wheels, const engine::WheelFrictionCurve& forward,
                          const engine::WheelFrictionCurve& sideways);
  // No torque and no grip: the wheels roll free.
  static void ZeroTorque(WheelSpan wheels, const engine::WheelFrictionCurve& zero);
  // Whether every present wheel, or at least one, touches the ground.
  static bool AllGrounded(std::span<const engine::Handle<engine::WheelCollider>> wheels);
  static bool AnyGrounded(std::span<const engine::Handle<engine::WheelCollider>> wheels);
  // Whether the wheel stands on an accelerator surface (layer Acceleration): then its contact normal
  // and the accelerator prop on that object (none when the surface has no prop).
  static bool OnAccelerator(const engine::WheelCollider& wheel, MapPropsAccelerator*& accObj,
                            engine::Vector3& normal);
};

}  // namespace game
