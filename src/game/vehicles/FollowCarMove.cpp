/*
 * Move arms the chase and LateUpdate runs it: first the delay counts down, then each frame steps
 * towards a point yOffset above the car.
 */
#include "game/vehicles/FollowCarMove.h"

#include "game/vehicles/Car.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Vector3.h"

namespace game {

void FollowCarMove::Move(Car* car, float wait, float offsetY, bool destroyAtEnd) {
  target = car;
  delay = wait;
  yOffset = offsetY;
  endDestroy = destroyAtEnd;
  start = true;
}

void FollowCarMove::LateUpdate() {
  if (!start) return;
  if (delay > 0) {
    delay -= engine::Time::deltaTime();
    if (delay > 0) return;
  }
  Car* car = target.Get();
  if (!car) {
    if (endDestroy) engine::Destroy(gameObject());
    return;
  }
  engine::Transform* goal = car->transform();
  const engine::Vector3 to = goal->position() + engine::Vector3{0, yOffset, 0};
  const float forward = engine::Vector3::Dot(car->velocity(), goal->forward());
  // With speed 40 behind a car driving straight away at 30, the step covers 70 units per second,
  // so the gap closes at 40.
  const float step = (speed + forward) * engine::Time::deltaTime();
  transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), to, step));
  if (endDestroy && (transform()->position() - to).magnitude() < 1) engine::Destroy(gameObject());
}

}  // namespace game
