/*
 * Turns an armour weapon into extra hit points on its car: the base class loads the level row, and
 * the row's value then goes to the car's maximum.
 */
#include "game/weapons/DefenseWeapon.h"

#include "game/core/Layers.h"
#include "game/vehicles/Car.h"
#include "platform/core/GameObject.h"

namespace game {
namespace {

void SetLayerDeep(engine::Transform* node, int layer) {
  node->gameObject()->SetLayer(layer);
  for (engine::Transform* child : node->children()) SetLayerDeep(child, layer);
}

}  // namespace

void DefenseWeapon::Init(Car* owner, const WeaponBean& weaponCfg, bool robot, int weaponLevel, int index) {
  Weapon::Init(owner, weaponCfg, robot, weaponLevel, index);
  if (const int layer = Layers::NameToLayer("DefenseWeapon"); layer >= 0) SetLayerDeep(transform(), layer);
  // The robot copy adds nothing: changing form keeps the hit points.
  if (!isRobot && owner) owner->AddMaxHP(static_cast<int>(levelCfg.effectValue()));
}

void DefenseWeapon::Upgrade() {
  // The base call comes first because it replaces levelCfg, so the value added below is the new
  // level's.
  Weapon::Upgrade();
  if (!isRobot && car) car->AddMaxHP(static_cast<int>(levelCfg.effectValue()));
}

}  // namespace game
