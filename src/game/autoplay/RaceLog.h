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
  int day = 1;                   // the game day the race was played on (with --days)
  // The car raced (a try-out car, or the selected one) and its displayed level, and the balances
  // when the race started, after the play on the home screen before it.
  int carId = 0;
  int carLevel = 0;
  bool tryOut = false;
  int64_t coinBalance = 0;
  int64_t diamondBalance = 0;
  int carsOwned = 0;  // garage cars owned when the race started
};

// The game's state at the end of a run: cars owned and the highest theme reached (its position in the
// theme order and its id).
struct RunProgress {
  int carsOwned = 0;
  int highestThemeIndex = 0;
  int highestThemeId = 0;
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
  std::string SummaryLine(double simulatedSeconds, double cpuSeconds, const RunProgress& progress) const;
  std::string SummaryLine(double simulatedSeconds, double cpuSeconds) const {
    return SummaryLine(simulatedSeconds, cpuSeconds, RunProgress{});
  }

 private:
  std::vector<RaceRecord> races_;
};

}  // namespace game
