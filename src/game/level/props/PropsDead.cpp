/*
 * Turns a collision with this obstacle into the death of the touching car, provided the body
 * object of the contact itself carries the Car component.
 */
#include "game/level/props/PropsDead.h"

#include "game/core/GameObjectExtension.h"
#include "game/vehicles/Car.h"
#include "platform/physics/Collision.h"

namespace game {

void PropsDead::Awake() { GameObjectExtension::SetLayer(gameObject(), "Obstacle", false); }

void PropsDead::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject* toucher = GameObjectExtension::BodyObjectOf(collision);
  if (toucher == nullptr) return;
  if (Car* car = toucher->GetComponent<Car>()) car->Death(kDeathReason);
}

}  // namespace game
