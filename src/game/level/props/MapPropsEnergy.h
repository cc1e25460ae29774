#pragma once
// An energy pickup. Any live car that drives through its trigger takes its energy (computer cars
// too); the host also hears it and the HUD flies an icon from the pickup's place.
#include "game/level/MapProps.h"

namespace game {

class MapPropsEnergy : public MapProps {
 public:
  static constexpr int kPickupSoundId = 1010;
  static constexpr int kHudMessageId = 4;  // BattleWindow: energy collected at a world position
  static constexpr float kEffectLifetime = 3.0f;
  static constexpr const char* kEffectPath = "Effect/Explode/Explode";

  int energyValue = 1;

  MapPropsType type() const override { return MapPropsType::Energy; }
  // Puts the object and its children on the "Energon" layer.
  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  // Destruction waits for the end of the frame; several colliders of one car may enter in the same
  // step, and the energy must be paid once.
  bool consumed_ = false;
};

}  // namespace game
