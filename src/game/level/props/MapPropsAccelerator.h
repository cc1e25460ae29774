#pragma once
// A boost ramp. The boost itself comes from its driving surface on the "Acceleration" layer, which
// the cars' wheels react to; the prop only has to stay in the world once passed, because its
// colliders also serve as side walls for steering.
#include "game/level/MapProps.h"

namespace game {

class MapPropsAccelerator : public MapProps {
 public:
  MapPropsType type() const override { return MapPropsType::Accelerator; }
  // Wakes and opts out of removal by distance.
  void Enter() override;
};

}  // namespace game
