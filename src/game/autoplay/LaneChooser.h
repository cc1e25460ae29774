#pragma once
// Where the autopilot wants the player's car across the road: the lateral position, within the
// drivable band, that keeps clear of hazards ahead and runs over pickups and into rivals, without
// weaving for nothing. A pure function of what it is shown, so it can be tested on its own.
#include <span>

namespace game {

struct RoadThing {
  enum class Kind { Hazard, Pickup, Rival };
  Kind kind = Kind::Hazard;
  float x = 0;          // lateral centre
  float z = 0;          // along the track
  float halfWidth = 1;  // lateral half extent
};

class LaneChooser {
 public:
  static constexpr float kBandLimit = 4.6f;   // the band is 5.3; the car's own half width stays inside
  static constexpr float kStep = 0.2f;        // candidate spacing
  static constexpr float kLookAhead = 70.0f;  // things further ahead do not count yet
  static constexpr float kCarHalfWidth = 1.2f;
  static constexpr float kClearance = 0.5f;

  // The best lateral position for a car at hostZ whose steering aims at currentTarget.
  static float Choose(float hostZ, float currentTarget, std::span<const RoadThing> things);
  // The score of one candidate (higher is better); exposed for tests and tuning.
  static float Score(float x, float hostZ, float currentTarget, std::span<const RoadThing> things);
};

}  // namespace game
