#pragma once
// A headless run that plays a number of races with the autopilot: it steps the autopilot before
// every frame, prints each finished race as a JSON line, and asks the application to quit once the
// wanted number of races is done (or when a race is stuck).
#include <cstdio>
#include <memory>

#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RaceLog.h"

namespace game {

class AutoplaySession {
 public:
  // `days` > 0: the game's clock moves one day on after every `racesPerDay` races (0: the races
  // spread evenly over the days) until the run has seen `days` days.
  AutoplaySession(int races, std::unique_ptr<AutopilotFinger> finger, std::FILE* out, int days = 0,
                  int racesPerDay = 0);

  void BeforeFrame(float frameTime);
  // Prints the summary; the process's exit code: 0 when every race was played, else 1.
  int Finish(double cpuSeconds);

  const RaceLog& log() const { return log_; }
  Autopilot& pilot() { return pilot_; }

 private:
  void OnRaceFinished(const RaceRecord& record);
  // The player leaves for the night and comes back the next day.
  void NextDay();

  int races_;
  std::unique_ptr<AutopilotFinger> finger_;
  std::FILE* out_;
  Autopilot pilot_;
  RaceLog log_;
  double simulatedSeconds_ = 0;
  bool finished_ = false;
  int days_ = 0;
  int racesPerDay_ = 0;
  int day_ = 1;
  int highestTheme_ = 0;  // the furthest position in the theme order a level was loaded from
};

}  // namespace game
