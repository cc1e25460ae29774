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

}  // namespace

float LaneChooser::Score(float x, float hostZ, float currentTarget, std::span<const RoadThing> things) {
  float score = 0;
  for (const RoadThing& thing : things) {
    const float dz = thing.z - hostZ;
    if (dz < -2.0f || dz > kLookAhead) continue;
    const float overlap = Overlap(x, thing);
    if (overlap <= 0) continue;
    const float near = Nearness(std::max(dz, 0.0f));
    switch (thing.kind) {
      case RoadThing::Kind::Hazard:
        score -= 12.0f * near * (1.0f + overlap);
        break;
      // Pickups and rivals count by how squarely the car meets them.
      case RoadThing::Kind::Pickup:
        score += 5.0f * near * overlap / Reach(thing);
        break;
      case RoadThing::Kind::Rival:
        score += 2.0f * near * overlap / Reach(thing);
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
