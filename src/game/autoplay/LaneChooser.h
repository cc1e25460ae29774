#pragma once
// Where the autopilot wants the player's car across the road: the lateral position, within the
// drivable band, that keeps clear of hazards ahead, runs over pickups and deals with rivals the way
// a practised player does, without weaving for nothing. A pure function of what it is shown, so it
// can be tested on its own.
//
// Rivals: a computer car ahead matches the player's pace while it sits in the player's lane and
// shoots backwards, so the car keeps out of its rear guns' cone and, where it can, inside its own
// gun's wider one; it closes in behind a weak one to ram it with its nose (the front spikes hurt on
// contact, and a rear ram cannot wedge the two cars together) and otherwise takes a passing lane wide
// of it and overtakes. Beside the car a rival is never steered into: two cars pressed side to side
// can pin each other at the road edge.
//
// Accelerator ramps have a wall down each side: the car takes one only dead centre and otherwise
// treats it as an obstacle, since a wheel that meets a wall's end stops the car.
#include <span>

namespace game {

struct RoadThing {
  enum class Kind { Hazard, Pickup, Rival, Ramp };
  Kind kind = Kind::Hazard;
  float x = 0;          // lateral centre
  float z = 0;          // along the track
  float halfWidth = 1;  // lateral half extent
  bool ram = false;     // rivals only: weak enough to be rammed rather than overtaken
  // Rivals only, as tangents of half cones and ranges: the rear cone its guns cover (0 = none) and
  // the forward cone of the player's own gun.
  float threatTan = 0;
  float threatRange = 0;
  float aimTan = 0;
  float aimRange = 0;
};

class LaneChooser {
 public:
  static constexpr float kBandLimit = 4.6f;   // the band is 5.3; the car's own half width stays inside
  static constexpr float kStep = 0.2f;        // candidate spacing
  static constexpr float kLookAhead = 70.0f;  // things further ahead do not count yet
  static constexpr float kCarHalfWidth = 1.2f;
  static constexpr float kClearance = 0.5f;
  // Rivals: closer than kAlongside ahead (or behind) the cars are side by side; a passing lane keeps
  // kPassOffset between the centres, wider than the band in which a computer car holds the
  // player's pace; rivals are dealt with from kRivalLookAhead on.
  static constexpr float kAlongside = 3.0f;
  static constexpr float kPassOffset = 3.2f;
  static constexpr float kRivalLookAhead = 40.0f;
  // A weak rival is rammed from this close behind; further back the car keeps out of its cone.
  static constexpr float kRamReach = 12.0f;
  // A ramp is entered only within this of its centre line.
  static constexpr float kRampLane = 0.3f;

  // The best lateral position for a car at hostZ whose steering aims at currentTarget.
  static float Choose(float hostZ, float currentTarget, std::span<const RoadThing> things);
  // The score of one candidate (higher is better); exposed for tests and tuning.
  static float Score(float x, float hostZ, float currentTarget, std::span<const RoadThing> things);
};

}  // namespace game
