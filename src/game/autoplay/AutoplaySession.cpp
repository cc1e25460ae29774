/*
 * Runs the pilot until enough races are logged. BeforeFrame steps it, and a race that closes
 * during that step comes back through OnRaceFinished, which logs and prints it. Reaching the
 * target or getting stuck sets finished_, after which further frames do nothing.
 */
#include "game/autoplay/AutoplaySession.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace game {

// The pilot keeps a reference to the finger, so finger_ must stay declared before pilot_ and
// outlive it.
AutoplaySession::AutoplaySession(int races, std::unique_ptr<AutopilotFinger> finger, std::FILE* out)
    : races_(races),
      finger_(std::move(finger)),
      out_(out),
      pilot_(*finger_, [this](const RaceRecord& record) { OnRaceFinished(record); }) {}

void AutoplaySession::BeforeFrame(float frameTime) {
  if (finished_) return;
  pilot_.Step(frameTime);
  simulatedSeconds_ += frameTime;
  if (pilot_.stuck()) {
    finished_ = true;
    engine::Application::Quit();
  }
}

void AutoplaySession::OnRaceFinished(const RaceRecord& record) {
  if (static_cast<int>(log_.races().size()) >= races_) return;
  log_.Add(record);
  std::fprintf(out_, "%s\n", RaceLog::Line(record).c_str());
  std::fflush(out_);
  if (static_cast<int>(log_.races().size()) >= races_) {
    finished_ = true;
    engine::Application::Quit();
  }
}

int AutoplaySession::Finish(double cpuSeconds) {
  std::fprintf(out_, "%s\n", log_.SummaryLine(simulatedSeconds_, cpuSeconds).c_str());
  std::fflush(out_);
  const int played = static_cast<int>(log_.races().size());
  // A stuck run ends here too: 2 races logged of 3 wanted returns 1.
  if (played < races_) {
    engine::Log::Errorf("autoplay: {} of {} races played", played, races_);
    return 1;
  }
  return 0;
}

}  // namespace game
