/*
 * Keeps the pinned time and offset in one shared state that queries consult before falling back to
 * the system clock and time zone.
 */
#include "game/archive/ArchiveClock.h"

#include <ctime>

namespace game {
namespace {

struct Overrides {
  std::optional<ArchiveClock::TimePoint> now;
  std::optional<std::chrono::seconds> offset;
  std::uint64_t generation = 0;
};

Overrides& State() {
  static Overrides overrides;
  return overrides;
}

}  // namespace

ArchiveClock::TimePoint ArchiveClock::UtcNow() { return State().now ? *State().now : Clock::now(); }

std::chrono::seconds ArchiveClock::UtcOffset(TimePoint moment) {
  if (State().offset) return *State().offset;
  std::time_t t = Clock::to_time_t(moment);
  std::tm local{};
  // A moment the C library cannot convert is treated as UTC.
  if (localtime_r(&t, &local) == nullptr) return std::chrono::seconds(0);
  return std::chrono::seconds(local.tm_gmtoff);
}

ArchiveClock::LocalTime ArchiveClock::ToLocal(TimePoint moment) {
  // Adding the offset and relabelling gives wall time: with 28800 seconds, 20:00 UTC reads as
  // 04:00 the next day.
  return LocalTime((moment + UtcOffset(moment)).time_since_epoch());
}

void ArchiveClock::SetUtcNow(TimePoint moment) {
  State().now = moment;
  ++State().generation;
}

void ArchiveClock::Advance(Clock::duration by) { SetUtcNow(UtcNow() + by); }

void ArchiveClock::SetUtcOffset(std::chrono::seconds offset) {
  State().offset = offset;
  ++State().generation;
}

void ArchiveClock::Reset() {
  State().now.reset();
  State().offset.reset();
  // Counts on instead of restarting, so a cache filled under an earlier generation cannot match
  // again.
  ++State().generation;
}

std::uint64_t ArchiveClock::Generation() { return State().generation; }

}  // namespace game
