/*
 * Puts each weapon component and the bullet into the engine's registry under its own class name,
 * through one helper that asks first whether the name is taken.
 */
#include "game/weapons/WeaponComponents.h"

#include "game/weapons/AddMotorWeapon.h"
#include "game/weapons/AddSpeedWeapon.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DefenseWeapon.h"
#include "game/weapons/MeleeWeapon.h"
#include "game/weapons/RemoteWeapon.h"
#include "game/weapons/Weapon.h"
#include "platform/core/ComponentRegistry.h"

namespace game {
namespace {

template <class T>
void Register(const char* name) {
  // Only the name is compared, so a name already registered keeps the type it has.
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

}  // namespace

void RegisterWeaponComponents() {
  Register<Weapon>("Weapon");
  Register<MeleeWeapon>("MeleeWeapon");
  Register<RemoteWeapon>("RemoteWeapon");
  Register<DefenseWeapon>("DefenseWeapon");
  Register<AddSpeedWeapon>("AddSpeedWeapon");
  Register<AddMotorWeapon>("AddMotorWeapon");
  Register<Bullet>("Bullet");
}

}  // namespace game
