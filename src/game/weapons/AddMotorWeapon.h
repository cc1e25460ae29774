#pragma once
// Raises the car's motor torque by the level's value. It has no model and sits on the car object; the
// value is set, not added, so a second such weapon replaces the first one's bonus.
#include "game/weapons/Weapon.h"

namespace game {

class AddMotorWeapon : public Weapon {
 public:
  void Init(Car* car, const WeaponBean& cfg, bool isRobot, int weaponLevel, int index) override;
  void Update() override {}
};

}  // namespace game
