/*
 * Kills a car on contact, looking for Car on the touching object itself and not on its parents,
 * and passes on the death reason.
 */
#include "game/level/props/PropsDead.h"

#include "game/core/GameObjectExtension.h"
#include "game/vehicles/Car.h"
#include "platform/physics/Collision.h"

namespace game {

void PropsDead::Awake() { GameObjectExtension::SetLayer(gameObject(), "Obstacle", false); }

void PropsDead::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject == nullptr) return;
  if (Car* car = collision.gameObject->GetComponent<Car>()) car->Death(kDeathReason);
}

}  // namespace game
