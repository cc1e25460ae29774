/*
 * Supplies the default behaviour of props: a folder built from the type name, a removal z taken
 * from the transform, and a wake-up that only sets the running flag.
 */
#include "game/level/MapProps.h"

#include "platform/core/Transform.h"

namespace game {

const char* MapPropsTypeName(MapPropsType type) {
  switch (type) {
    case MapPropsType::Accelerator:
      return "Accelerator";
    case MapPropsType::End:
      return "End";
    case MapPropsType::Vehicle:
      return "Vehicle";
    case MapPropsType::Obstacle:
      return "Obstacle";
    case MapPropsType::SlowZone:
      return "SlowZone";
    case MapPropsType::Animated:
      return "Animated";
    case MapPropsType::Walker:
      return "Walker";
    case MapPropsType::Energy:
      return "Energy";
    case MapPropsType::Dead:
      return "Dead";
    case MapPropsType::AIStartPoint:
      return "AIStartPoint";
    case MapPropsType::AirObstacle:
      return "AirObstacle";
  }
  return "";
}

// type() is virtual, so an obstacle yields "Entities/MapProps/Obstacle/".
std::string MapProps::resBasePath() const {
  return std::string("Entities/MapProps/") + MapPropsTypeName(type()) + "/";
}

// Relative to the parent, so it equals the world z only while the parent nodes add no offset,
// rotation or scale.
float MapProps::localZ() const { return transform()->localPosition().z; }

void MapProps::Enter() { SetRunning(true); }

}  // namespace game
