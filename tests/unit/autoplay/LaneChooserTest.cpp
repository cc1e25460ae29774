#include "game/autoplay/LaneChooser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using game::LaneChooser;
using game::RoadThing;
using Kind = RoadThing::Kind;

// Whether a car at x clears the thing's lateral extent.
bool Clears(float x, const RoadThing& t) { return std::fabs(x - t.x) >= t.halfWidth + LaneChooser::kCarHalfWidth; }

TEST(LaneChooser, KeepsItsLineOnAnEmptyRoad) {
  EXPECT_FLOAT_EQ(LaneChooser::Choose(0, 1.0f, {}), 1.0f);
}

TEST(LaneChooser, StepsAroundAHazardAheadAndStaysInTheBand) {
  struct Case {
    const char* name;
    float target;
    std::vector<RoadThing> things;
  };
  const std::vector<Case> cases = {
      {"barrier in the middle", 0, {{Kind::Hazard, 0, 20, 2.0f}}},
      {"barrier on the left edge, car on it", -4, {{Kind::Hazard, -4, 15, 1.5f}}},
      {"two barriers leave a gap", 3, {{Kind::Hazard, -3.5f, 20, 1.0f}, {Kind::Hazard, 3.5f, 22, 1.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float x = LaneChooser::Choose(0, c.target, c.things);
    EXPECT_LE(std::fabs(x), LaneChooser::kBandLimit);
    for (const RoadThing& t : c.things) EXPECT_TRUE(Clears(x, t)) << "x = " << x;
  }
}

TEST(LaneChooser, NearHazardOutweighsAFarPickupAndPickupsDrawTheCar) {
  // Nothing in the way: the car moves over an energy cell ahead.
  const std::vector<RoadThing> pickup = {{Kind::Pickup, 3, 25, 0.8f}};
  EXPECT_NEAR(LaneChooser::Choose(0, 0, pickup), 3.0f, LaneChooser::kCarHalfWidth);
  // A barrier right in front of the pickup lane wins over the pickup behind it.
  const std::vector<RoadThing> guarded = {{Kind::Pickup, 3, 50, 0.8f}, {Kind::Hazard, 3, 10, 1.5f}};
  EXPECT_TRUE(Clears(LaneChooser::Choose(0, 3, guarded), guarded[1]));
  // Things behind the car or beyond the look-ahead do not move it.
  const std::vector<RoadThing> ignored = {{Kind::Hazard, 0, -10, 2}, {Kind::Hazard, 0, 200, 2}};
  EXPECT_FLOAT_EQ(LaneChooser::Choose(0, 0, ignored), 0.0f);
}

}  // namespace
