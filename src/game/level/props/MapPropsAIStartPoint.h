#pragma once
// Marks a start position of a computer car; the level runtime reads its position at load and
// deactivates it.
#include "game/level/MapProps.h"

namespace game {

class MapPropsAIStartPoint : public MapProps {
 public:
  MapPropsType type() const override { return MapPropsType::AIStartPoint; }
};

}  // namespace game
