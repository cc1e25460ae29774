#include "game/vehicles/WheelDrive.h"

#include "game/vehicles/Car.h"

namespace game {

namespace {
constexpr float kRpmToSpeed = 0.05f;
constexpr float kCoastTorqueFactor = 0.3f;
}  // namespace

float WheelDrive::TargetSpeed() const {
  float rpm = idlingDrive ? idleRPM : maxRPM;
  if (isAccelerating) rpm = accelerateMaxRPM;
  return rpm * kRpmToSpeed;
}

float WheelDrive::MotorTorque(float vz) const {
  // At exactly the target speed the motor still pushes: the car settles just above it.
  if (vz > TargetSpeed()) return 0;
  if (isAccelerating) return accelerateMaxMotorTorque;
  return (idlingDrive ? kCoastTorqueFactor : 1.0f) * maxMotorTorque;
}

WheelDrive WheelDrive::Of(const Car& car) {
  WheelDrive d;
  d.drive = car.drive;
  d.idlingDrive = car.idlingDrive();
  d.isAccelerating = car.isAccelerating;
  d.idleRPM = car.idleRPM;
  d.maxRPM = car.maxRPM();
  d.accelerateMaxRPM = car.accelerateMaxRPM();
  d.maxMotorTorque = car.maxMotorTorque();
  d.accelerateMaxMotorTorque = car.accelerateMaxMotorTorque();
  d.maxBrakeTorque = car.maxBrakeTorque;
  return d;
}

}  // namespace game
