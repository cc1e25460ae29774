/*
 * Runs the base weapon set-up, then hands the level's effect value to the owner as RPM bonus.
 */
#include "game/weapons/AddSpeedWeapon.h"

#include "game/vehicles/Car.h"

namespace game {

void AddSpeedWeapon::Init(Car* owner, const WeaponBean& weaponCfg, bool robot, int weaponLevel, int index) {
  Weapon::Init(owner, weaponCfg, robot, weaponLevel, index);
  if (owner) owner->SetWeaponAddRpm(levelCfg.effectValue());
}

}  // namespace game
