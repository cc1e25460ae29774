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
  AutoplaySession(int races, std::unique_ptr<AutopilotFinger> finger, std::FILE* out);

  void BeforeFrame(float frameTime);
  // Prints the summary; the process's exit code: 0 when every race was played, else 1.
  int Finish(double cpuSeconds);

  const RaceLog& log() const { return log_; }

 private:
  void OnRaceFinished(const RaceRecord& record);

  int races_;
  std::unique_ptr<AutopilotFinger> finger_;
  std::FILE* out_;
  Autopilot pilot_;
  RaceLog log_;
  double simulatedSeconds_ = 0;
  bool finished_ = false;
};

}  // namespace game
