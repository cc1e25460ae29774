#pragma once
// Pays diamonds when its car is destroyed while the player's car lives: up to 25 diamonds fly from
// the wreck into the player's car, and the whole amount is credited (to the run's statistics on a
// diamond-reward level, else to the archive at once).
#include <string>

#include "game/vehicles/CarProps.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CarPropsDiamond : public CarProps {
 public:
  static constexpr int kMaxFlying = 25;
  static constexpr int kArriveSound = 1007;
  static constexpr float kFlyDelay = 0.7f;
  static constexpr float kFlyStagger = 0.02f;
  static constexpr float kFlyTime = 0.5f;

  int count = 10;
  std::string eftDiamondPath = "Entities/Other/Diamonds";

  void OnDead() override;

 private:
  void Pay();
  static void FlyToHost(engine::GameObject* diamond);

  bool paid_ = false;
};

}  // namespace game
