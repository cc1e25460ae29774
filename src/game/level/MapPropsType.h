#pragma once

namespace game {

enum class MapPropsType {
  Accelerator = 0,
  End = 1,
  Vehicle = 2,
  Obstacle = 3,
  SlowZone = 4,
  Animated = 5,
  Walker = 6,
  Energy = 7,
  Dead = 8,
  AIStartPoint = 9,
  AirObstacle = 10,
};

// "Accelerator", "End"...; "" for a value outside the enumeration.
const char* MapPropsTypeName(MapPropsType type);

}  // namespace game
