#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/autoplay/LaneChooser.h"

namespace {

using game::LaneChooser;
using game::RoadThing;
using Kind = RoadThing::Kind;

// Whether a car at x clears the thing's lateral extent.
bool Clears(float x, const RoadThing& t) {
  return std::fabs(x - t.x) >= t.halfWidth + LaneChooser::kCarHalfWidth;
}

TEST(LaneChooser, KeepsItsLineOnAnEmptyRoad) { EXPECT_FLOAT_EQ(LaneChooser::Choose(0, 1.0f, {}), 1.0f); }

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

// A computer car ahead with a machine gun's tight rear cone (24 degrees, 28 units), seen by a player
// whose own gun covers 60 degrees over 30 units.
RoadThing Rival(float x, float dz, bool ram) {
  RoadThing r{Kind::Rival, x, dz, LaneChooser::kCarHalfWidth};
  r.ram = ram;
  r.threatTan = std::tan(12.0f * 3.14159265f / 180.0f);
  r.threatRange = 28;
  r.aimTan = std::tan(30.0f * 3.14159265f / 180.0f);
  r.aimRange = 30;
  return r;
}

TEST(LaneChooser, DealsWithRivalsByWhereTheyAre) {
  struct Case {
    const char* name;
    float target;
    RoadThing rival;
    float minSide, maxSide;  // the lateral distance to the rival the choice must keep
  };
  const RoadThing strongAhead = Rival(0, 15, false);
  const float cone = 15 * strongAhead.threatTan + LaneChooser::kCarHalfWidth;
  const std::vector<Case> cases = {
      // Side by side, even a weak one is not steered into: the two would wedge at the edge.
      {"alongside", 1.5f, Rival(2.5f, 0.5f, true), 2 * LaneChooser::kCarHalfWidth + 1.0f, 99},
      // A strong car ahead: out of its rear cone, but still inside the player's own gun cone.
      {"strong ahead", 0, strongAhead, cone, 15 * strongAhead.aimTan},
      // A weak car close ahead: lined up behind it for a ram with the nose.
      {"weak close ahead", 2.0f, Rival(0, 6, true), 0, LaneChooser::kCarHalfWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RoadThing> things = {c.rival};
    const float x = LaneChooser::Choose(0, c.target, things);
    EXPECT_LE(std::fabs(x), LaneChooser::kBandLimit);
    EXPECT_GE(std::fabs(x - c.rival.x), c.minSide) << "x = " << x;
    EXPECT_LE(std::fabs(x - c.rival.x), c.maxSide) << "x = " << x;
  }
}

TEST(LaneChooser, TakesARampDeadCentreOrNotAtAll) {
  // A ramp has a wall down each side; entering off centre puts a wheel against a wall's end.
  const RoadThing ramp{Kind::Ramp, 3.5f, 20, 1.75f};
  for (float target : {1.0f, 2.5f, 4.5f}) {
    SCOPED_TRACE(target);
    const float x = LaneChooser::Choose(0, target, std::vector<RoadThing>{ramp});
    EXPECT_LE(std::fabs(x - ramp.x), LaneChooser::kRampLane) << "x = " << x;
  }
  // With a barrier across its centre line the ramp is avoided as a whole.
  const std::vector<RoadThing> blocked = {ramp, {Kind::Hazard, 3.5f, 12, 0.6f}};
  const float x = LaneChooser::Choose(0, 3.5f, blocked);
  EXPECT_TRUE(Clears(x, blocked[0])) << "x = " << x;
}

}  // namespace
