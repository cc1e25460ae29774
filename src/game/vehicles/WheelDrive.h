#pragma once
// The values a wheel set turns into motor and brake torque, read from its car once per frame.
// Target speeds are in the tables' "RPM" form (units per second x 20).

namespace game {

class Car;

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

  static WheelDrive Of(const Car& car);
};

}  // namespace game
