/*
 * Registers component types by calling one function per module, engine modules first and game
 * modules after; code that instantiates prefabs, as the content check does, runs it beforehand,
 * and a new module with components needs its own call added here.
 */
#include "game/app/GameComponents.h"

#include "game/battle/BattleComponents.h"
#include "game/level/LevelComponents.h"
#include "game/level/props/PropComponents.h"
#include "game/vehicles/VehicleComponents.h"
#include "game/weapons/WeaponComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/res/Prefab.h"

namespace game {

void RegisterAllComponents() {
  engine::RegisterResComponents();
  engine::RegisterAnimComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::RegisterInputComponents();
  RegisterLevelComponents();
  RegisterPropComponents();
  RegisterBattleComponents();
  RegisterVehicleComponents();
  RegisterWeaponComponents();
}

}  // namespace game
