#pragma once
// Armour: never attacks; each car-body copy raises the car's hit points by the level's value.
#include "game/weapons/Weapon.h"

namespace game {

class DefenseWeapon : public Weapon {
 public:
  void Init(Car* car, const WeaponBean& cfg, bool isRobot, int weaponLevel, int index) override;
  void Upgrade() override;
};

}  // namespace game
