/*
 * Runs the autopilot through a wanted number of races and reports on them. BeforeFrame steps the
 * pilot, whose callback hands finished races to OnRaceFinished, which logs and prints them and
 * turns the day when one is due. The log's size is the one count of races played, so the quit
 * test, the day test and the exit code from Finish agree.
 */
#include "game/app/AutoplaySession.h"

#include <algorithm>
#include <chrono>

#include "game/archive/Archive.h"
#include "game/archive/ArchiveClock.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace game {

// Members initialise in declaration order, so finger_ must stay declared before pilot_, which is
// built from *finger_. The callback captures this, so the session has to stay at one address.
AutoplaySession::AutoplaySession(int races, std::unique_ptr<AutopilotFinger> finger, std::FILE* out, int days,
                                 int racesPerDay)
    : races_(races),
      finger_(std::move(finger)),
      out_(out),
      pilot_(*finger_, [this](const RaceRecord& record) { OnRaceFinished(record); }),
      days_(days),
      racesPerDay_(racesPerDay) {
  // Rounds up: 10 races over 3 days give (10 + 2) / 3 = 4 a day, so the day turns after races 4
  // and 8 and the third day gets the last 2.
  if (days_ > 0 && racesPerDay_ == 0) racesPerDay_ = std::max(1, (races_ + days_ - 1) / days_);
}

void AutoplaySession::BeforeFrame(float frameTime) {
  if (finished_) return;
  if (LevelRuntime::Instance) highestTheme_ = std::max(highestTheme_, Archive::GetThemeIndex());
  pilot_.Step(frameTime);
  simulatedSeconds_ += frameTime;
  if (pilot_.stuck()) {
    finished_ = true;
    engine::Application::Quit();
  }
}

void AutoplaySession::OnRaceFinished(const RaceRecord& finished) {
  // A race reported after the quota is met is dropped, from the log and the output alike.
  if (static_cast<int>(log_.races().size()) >= races_) return;
  RaceRecord record = finished;
  record.day = day_;
  log_.Add(record);
  std::fprintf(out_, "%s\n", RaceLog::Line(record).c_str());
  std::fflush(out_);
  const int played = static_cast<int>(log_.races().size());
  // The record above already carries the old day. No day turns after the last race, and a positive
  // days_ caps day_, while days_ at 0 with racesPerDay_ set lets days turn without limit.
  if (racesPerDay_ > 0 && played % racesPerDay_ == 0 && played < races_ && (days_ == 0 || day_ < days_))
    NextDay();
  if (static_cast<int>(log_.races().size()) >= races_) {
    finished_ = true;
    engine::Application::Quit();
  }
}

void AutoplaySession::NextDay() {
  ++day_;
  // The game goes to the background (the leave time is kept), the clock moves a day on, and the
  // player comes back: the offline reward is offered, and, as the next start would, the day rolls
  // over and the sign-in opens.
  engine::Engine::SendApplicationFocus(false);
  ArchiveClock::FollowGameTime(ArchiveClock::UtcNow() + std::chrono::hours(24));
  if (Archive::CheckCrossDay()) Archive::OnCrossDay();
  engine::Engine::SendApplicationFocus(true);
  if (Archive::CanSign()) UIManagerExtension::RegisterPopup(UIManager::Singleton(), "SignWindow", 2, 0, {});
  engine::Log::Info(fmt::format("autoplay: day {} begins", day_));
}

int AutoplaySession::Finish(double cpuSeconds) {
  RunProgress progress;
  progress.carsOwned = Autopilot::CarsOwned();
  progress.highestThemeIndex = highestTheme_;
  if (const ThemeBean* theme = Archive::GetThemeBean(highestTheme_)) progress.highestThemeId = theme->id();
  std::fprintf(out_, "%s\n", log_.SummaryLine(simulatedSeconds_, cpuSeconds, progress).c_str());
  std::fflush(out_);
  const int played = static_cast<int>(log_.races().size());
  // A run that stopped on a stuck race ends up here: its summary is printed, but the exit code is
  // 1.
  if (played < races_) {
    engine::Log::Errorf("autoplay: {} of {} races played", played, races_);
    return 1;
  }
  return 0;
}

}  // namespace game
