#include "game/autoplay/LaneChooser.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Near things matter more: a hazard 10 units ahead is urgent, one 60 ahead a hint.
float Nearness(float dz) { return 1.0f / (1.0f + dz / 12.0f); }

// Lateral distance within which a car touches the thing, clearance included.
float Reach(const RoadThing& thing) {
  return thing.halfWidth + LaneChooser::kCarHalfWidth + LaneChooser::kClearance;
}

// How far a car at x would reach into the thing's lateral extent (0 = clear).
float Overlap(float x, const RoadThing& thing) {
  return std::max(0.0f, Reach(thing) - std::fabs(x - thing.x));
}

// A rival's pull (positive) or push (negative) on a car at x.
float RivalScore(float x, float dz, const RoadThing& rival) {
  const float side = std::fabs(x - rival.x);
  if (dz < -LaneChooser::kAlongside || dz > LaneChooser::kRivalLookAhead) return 0;
  if (dz <= LaneChooser::kAlongside) {
    // Side by side: keep a car's width of air between the two, or they wedge together.
    const float reach = 2 * LaneChooser::kCarHalfWidth + 1.0f;
    return side < reach ? -8.0f * (1.0f - side / reach) : 0.0f;
  }
  const float near = Nearness(dz);
  if (rival.ram && dz <= LaneChooser::kRamReach) {
    // Close behind a weak one: line up, the nose meets its tail.
    const float reach = 2 * LaneChooser::kCarHalfWidth;
    return side < reach ? 4.0f * near * (1.0f - side / reach) : 0.0f;
  }
  float score = 0;
  // Its rear guns reach a car whose body is inside their cone; deeper inside is worse.
  const float threat = rival.threatTan > 0 && dz <= rival.threatRange
                           ? dz * rival.threatTan + LaneChooser::kCarHalfWidth
                           : 0.0f;
  if (side < threat) {
    score -= 6.0f * near * (1.0f - 0.5f * side / threat);
  } else if (rival.aimTan > 0 && dz <= rival.aimRange && side < dz * rival.aimTan) {
    score += 3.0f * near;  // out of its cone and inside the player's own: free shots
  }
  // A car in its lane holds the player's pace; a passing lane leaves it behind.
  if (side < LaneChooser::kPassOffset)
    score -= (rival.ram ? 0.5f : 2.0f) * near * (1.0f - side / LaneChooser::kPassOffset);
  return score;
}

}  // namespace

float LaneChooser::Score(float x, float hostZ, float currentTarget, std::span<const RoadThing> things) {
  float score = 0;
  for (const RoadThing& thing : things) {
    const float dz = thing.z - hostZ;
    if (thing.kind == RoadThing::Kind::Rival) {
      score += RivalScore(x, dz, thing);
      continue;
    }
    if (dz < -2.0f || dz > kLookAhead) continue;
    const float overlap = Overlap(x, thing);
    if (overlap <= 0) continue;
    const float near = Nearness(std::max(dz, 0.0f));
    switch (thing.kind) {
      case RoadThing::Kind::Hazard:
        score -= 12.0f * near * (1.0f + overlap);
        break;
      // Pickups count by how squarely the car meets them.
      case RoadThing::Kind::Pickup:
        score += 5.0f * near * overlap / Reach(thing);
        break;
      case RoadThing::Kind::Ramp:
        if (std::fabs(x - thing.x) <= kRampLane)
          score += 6.0f * near;
        else
          score -= 12.0f * near * (1.0f + overlap);
        break;
      case RoadThing::Kind::Rival:
        break;
    }
  }
  // Hold the line unless something is worth the move; drift towards the middle when nothing is.
  score -= 0.25f * std::fabs(x - currentTarget);
  score -= 0.05f * std::fabs(x);
  return score;
}

float LaneChooser::Choose(float hostZ, float currentTarget, std::span<const RoadThing> things) {
  float best = std::clamp(currentTarget, -kBandLimit, kBandLimit);
  float bestScore = Score(best, hostZ, currentTarget, things);
  const int steps = static_cast<int>(std::lround(2 * kBandLimit / kStep));
  for (int i = 0; i <= steps; ++i) {
    const float x = -kBandLimit + i * kStep;
    const float s = Score(x, hostZ, currentTarget, things);
    if (s > bestScore + 1e-4f) {
      bestScore = s;
      best = x;
    }
  }
  return best;
}

}  // namespace game
