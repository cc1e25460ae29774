#pragma once
// An obstacle above the road. Its effect comes entirely from its colliders; the class only names
// the kind for the level runtime.
#include "game/level/MapProps.h"

namespace game {

class MapPropsAirObstacle : public MapProps {
 public:
  MapPropsType type() const override { return MapPropsType::AirObstacle; }
};

}  // namespace game
