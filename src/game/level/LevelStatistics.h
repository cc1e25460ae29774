#pragma once
// The record of the current run, read by the HUD, the end and fail windows and the analytics.
// Reset with the level runtime, i.e. per loaded level.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

namespace game {

// Bullets one weapon fired in the run, how many of them hurt a car (a beam counts once) and the hit
// points they took in all (every tick of a beam).
struct ShotCount {
  int weaponId = 0;
  bool byHost = false;
  int shots = 0;
  int hits = 0;
  int64_t damage = 0;
};

struct LevelStatistics {
  int killAICount = 0;
  float passUseTime = 0;  // seconds of game time the race has been running
  float hostEnergyBeforeDead = 0;
  engine::Vector3 lastHostPos;
  bool lastHostIsRobot = false;
  int totalCarCount = 0;
  float hostMileage = 0;  // host z / race length, 0..1
  int curLevelGetDiamond = 0;
  int rebirthCount = 0;
  int hostDeadReason = 0;  // 1 = hit points used up, 2 = deadly obstacle
  int hostRank = 1000;
  int hostId = 0;
  int hostLevel = 0;
  std::array<int, 10> hostWeaponLevels{};
  int carPower = 0;
  std::vector<ShotCount> shotCounts;  // weapon accuracy, for balancing

  ShotCount& ShotsOf(int weaponId, bool byHost) {
    for (ShotCount& c : shotCounts)
      if (c.weaponId == weaponId && c.byHost == byHost) return c;
    return shotCounts.emplace_back(ShotCount{weaponId, byHost});
  }
};

}  // namespace game
