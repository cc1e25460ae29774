#pragma once
// The record of the current run, read by the HUD, the end and fail windows and the analytics.
// Reset with the level runtime, i.e. per loaded level.
#include <array>

#include "platform/core/Vector3.h"

namespace game {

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
};

}  // namespace game
