/*
 * Supplies UTC time and its local reading from one process-wide set of overrides, falling back to
 * the system clock and zone. A pinned moment is checked before game time, and the setters leave at
 * most one of the two set. The offset is overridden independently.
 */
#include "game/archive/ArchiveClock.h"

#include <ctime>

#include "platform/core/Time.h"

namespace game {
namespace {

struct Overrides {
  std::optional<ArchiveClock::TimePoint> now;
  std::optional<std::chrono::seconds> offset;
  std::optional<ArchiveClock::TimePoint> gameTimeStart;
  std::uint64_t generation = 0;
};

Overrides& State() {
  static Overrides overrides;
  return overrides;
}

}  // namespace

ArchiveClock::TimePoint ArchiveClock::UtcNow() {
  if (State().now) return *State().now;
  if (State().gameTimeStart) {
    const std::chrono::duration<double> elapsed(engine::Time::unscaledTimeAsDouble());
    return *State().gameTimeStart + std::chrono::duration_cast<Clock::duration>(elapsed);
  }
  return Clock::now();
}

std::chrono::seconds ArchiveClock::UtcOffset(TimePoint moment) {
  if (State().offset) return *State().offset;
  std::time_t t = Clock::to_time_t(moment);
  std::tm local{};
  // When the conversion fails, local time reads the same as UTC.
  if (localtime_r(&t, &local) == nullptr) return std::chrono::seconds(0);
  return std::chrono::seconds(local.tm_gmtoff);
}

ArchiveClock::LocalTime ArchiveClock::ToLocal(TimePoint moment) {
  return LocalTime((moment + UtcOffset(moment)).time_since_epoch());
}

void ArchiveClock::SetUtcNow(TimePoint moment) {
  State().now = moment;
  State().gameTimeStart.reset();
  ++State().generation;
}

void ArchiveClock::FollowGameTime(TimePoint start) {
  State().now.reset();
  // Kept as the moment unscaled time was zero, so UtcNow only adds the current reading: start
  // 12:00:00 at 40 s is stored as 11:59:20 and gives 12:01:00 at 100 s.
  State().gameTimeStart = start - std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(engine::Time::unscaledTimeAsDouble()));
  ++State().generation;
}

// Also ends game-time following, since SetUtcNow clears its start.
void ArchiveClock::Advance(Clock::duration by) { SetUtcNow(UtcNow() + by); }

void ArchiveClock::SetUtcOffset(std::chrono::seconds offset) {
  State().offset = offset;
  ++State().generation;
}

void ArchiveClock::Reset() {
  State().now.reset();
  State().gameTimeStart.reset();
  State().offset.reset();
  ++State().generation;
}

// Time passing does not change this count.
std::uint64_t ArchiveClock::Generation() { return State().generation; }

}  // namespace game
