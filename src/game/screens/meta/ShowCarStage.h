#pragma once
// The display car on a turntable stage (the garage's and the try-out offer's): the car row's resource
// under the stage's "CarRoot" as a show car at level 1; the stage's turntable animation
// "car_show_rotate" holds still while the car settles on its wheels and starts after two seconds,
// when the car's body is held to its place (it may only move up and down, so it turns with the
// table). The delayed start belongs to the stage root: killing its tweens cancels it.
namespace engine {
class Transform;
}

namespace game {

struct CarBean;
class CarShow;

class ShowCarStage {
 public:
  static constexpr float kRotateDelay = 2.0f;
  static constexpr const char* kRotateClip = "car_show_rotate";

  // Replaces the car on the stage (the first child of `carRoot` that is a car) by one of `cfg`.
  static CarShow* Place(const CarBean& cfg, engine::Transform* stageRoot, engine::Transform* carRoot);
};

}  // namespace game
