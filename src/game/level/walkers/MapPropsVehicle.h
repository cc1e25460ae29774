#pragma once
// A parked or moving traffic vehicle. Rammed by a car it bursts: its pieces fly off along the car's
// path into the level's wreck holder and the vehicle itself is gone. The car takes no damage.
#include "game/level/MapProps.h"

namespace game {

class Car;

class MapPropsVehicle : public MapProps {
 public:
  static constexpr float kPieceMass = 40.0f;
  static constexpr float kPieceDrag = 0.2f;
  static constexpr float kPieceAngularDrag = 0.1f;
  static constexpr float kPieceSpin = 111100.0f;  // bound of each angular velocity component
  static constexpr float kEffectLifetime = 4.0f;
  static constexpr const char* kEffectPath = "Effect/ITO/baozha";

  MapPropsType type() const override { return MapPropsType::Vehicle; }
  // In a level the vehicle is a dynamic body from the start.
  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Burst(const Car& car);
  bool burst_ = false;  // several of its parts may report the same ram in one step
};

}  // namespace game
