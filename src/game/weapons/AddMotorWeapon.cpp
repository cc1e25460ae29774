/*
 * Runs the base weapon set-up, then hands the level's effect value to the owner as motor bonus.
 */
#include "game/weapons/AddMotorWeapon.h"

#include "game/vehicles/Car.h"

namespace game {

void AddMotorWeapon::Init(Car* owner, const WeaponBean& weaponCfg, bool robot, int weaponLevel, int index) {
  Weapon::Init(owner, weaponCfg, robot, weaponLevel, index);
  if (owner) owner->SetWeaponAddMotor(levelCfg.effectValue());
}

}  // namespace game
