#pragma once
// Moves its object towards a car (catching up with the car's own forward speed) after a delay, and
// removes itself on arrival or when the car is gone.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class Car;

class FollowCarMove : public engine::Component {
 public:
  float speed = 40;  // units per second on top of the car's forward speed
  engine::Handle<Car> target;
  bool start = false;
  bool endDestroy = true;
  float delay = 0;
  float yOffset = 0;

  void Move(Car* target, float delay, float yOffset, bool endDestroy);
  void LateUpdate() override;
};

}  // namespace game
