#pragma once
// Mounting a car's weapons: the car-body copies at their mount nodes under "trunk", the robot copy
// in its hand, and the model-less support weapons on the car object itself. Car::AddWeapon and
// Car::MirrorRobotAllWeapon forward here.

namespace game {

class Car;

class WeaponMount {
 public:
  // level is 1-based; cfgId 0 mounts nothing; unknown ids and missing mount nodes are logged.
  static void AddWeapon(Car& car, int cfgId, int level);
  // Every robot weapon of the car changes to the right (or left) hand.
  static void MirrorRobotAllWeapon(Car& car, bool right);
};

}  // namespace game
