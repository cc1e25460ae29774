/*
 * Turns the first contact with a live car into a single payment of energy, a burst effect and the
 * removal of the pickup, adding sound and a HUD message for the host.
 */
#include "game/level/props/MapPropsEnergy.h"

#include <any>

#include "game/core/GameObjectExtension.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/Car.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

void MapPropsEnergy::Awake() { GameObjectExtension::SetLayer(gameObject(), "Energon", true); }

void MapPropsEnergy::OnTriggerEnter(engine::Collider* other) {
  if (consumed_ || other == nullptr) return;
  Car* car = other->GetComponentInParent<Car>();
  if (car == nullptr || car->IsDead()) return;
  // Set only after the car checks, so a wreck or loose object passing through leaves the pickup
  // for the next car.
  consumed_ = true;

  const bool host = car->isHost();
  car->SetEnergy(car->energy() + static_cast<float>(energyValue));
  if (host) ResHelper::PlaySound(kPickupSoundId);

  const engine::Vector3 position = transform()->position();
  engine::Transform* effectParent = LevelRuntime::Instance ? LevelRuntime::Instance->transform() : nullptr;
  ResHelper::PlayEffect(kEffectPath, effectParent, position + engine::Vector3(0, 1.7f, 0), kEffectLifetime);
  // The message carries a copy of the position, so it does not depend on the pickup, which goes
  // next.
  if (host) UIManager::Singleton().SendWindowMessage("BattleWindow", kHudMessageId, std::any(position));
  engine::Destroy(gameObject());
}

}  // namespace game
