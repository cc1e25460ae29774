#pragma once
// What the headless autoplay prints: one JSON line per race on standard output, and a summary line
// with the totals and the simulation speed at the end.
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelStatistics.h"

namespace game {

struct RaceRecord {
  int level = 0;
  bool success = false;
  int rank = 0;
  int kills = 0;
  double duration = 0;  // seconds of game time the race ran
  int rebirths = 0;
  int64_t coins = 0;  // what the race paid into the archive
  int64_t diamonds = 0;
  int64_t frames = 0;
  int robots = 0;                // times the player's car turned into the robot
  std::vector<double> deaths;    // race seconds at each death of the player's car
  std::vector<ShotCount> shots;  // per weapon and side
};

class RaceLog {
 public:
  void Add(const RaceRecord& record) { races_.push_back(record); }
  const std::vector<RaceRecord>& races() const { return races_; }

  static std::string Line(const RaceRecord& record);
  // Totals of every race; speed = simulated seconds per CPU second. "robot_races" counts the races
  // with a robot, "early_deaths" the deaths within the first kEarlySeconds of a race, "shots" the
  // bullets and hits of every weapon as "<weapon id>" under "host" and "ai".
  static constexpr double kEarlySeconds = 5.0;
  std::string SummaryLine(double simulatedSeconds, double cpuSeconds) const;

 private:
  std::vector<RaceRecord> races_;
};

}  // namespace game
