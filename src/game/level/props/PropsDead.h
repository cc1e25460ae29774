#pragma once
// A deadly obstacle: a car whose own object runs into it dies at once. Contacts of a car's child
// colliders (wheels, bars, weapons) do not count, only the car body itself.
#include "game/level/MapProps.h"

namespace game {

class PropsDead : public MapProps {
 public:
  static constexpr int kDeathReason = 2;

  MapPropsType type() const override { return MapPropsType::Dead; }
  // Puts its own object (not the children) on the "Obstacle" layer.
  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
