/*
 * Makes FollowCamera known to the component registry and declares its fields, each step guarded so
 * that a repeated call changes nothing.
 */
#include "game/battle/BattleComponents.h"

#include "game/battle/FollowCamera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/res/ComponentFields.h"

namespace game {

void RegisterBattleComponents() {
  if (!engine::ComponentRegistry::IsRegistered("FollowCamera"))
    engine::ComponentRegistry::Register<FollowCamera>("FollowCamera");
  // Declared once: prefab copies keep pointers into the field table.
  if (engine::ComponentFields::Find("FollowCamera", "smoothness")) return;
  // All four fields go in with this single call, so finding smoothness alone shows that the whole
  // set is already declared.
  engine::ComponentFields::Declare(
      "FollowCamera", {engine::Field("horizontalFactor", &FollowCamera::horizontalFactor),
                       engine::Field("smoothness", &FollowCamera::smoothness, engine::AtLeast(0)),
                       engine::Field("cameraTransform", &FollowCamera::cameraTransform),
                       engine::Field("breathAnim", &FollowCamera::breathAnim)});
}

}  // namespace game
