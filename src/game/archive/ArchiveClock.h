#pragma once
// The one clock the archive reads. By default it is the system clock and the system time zone; tests
// (and tools that replay a session) can pin "now" and the UTC offset, and the headless simulator runs
// it on the game's own clock.
#include <chrono>
#include <cstdint>
#include <optional>

namespace game {

class ArchiveClock {
 public:
  using Clock = std::chrono::system_clock;
  using TimePoint = Clock::time_point;
  // A wall-clock reading in the local time zone (no zone attached), as the archive counts time.
  using LocalTime = std::chrono::local_time<Clock::duration>;

  // UTC now: the system clock, or the pinned moment.
  static TimePoint UtcNow();
  // Offset of local time from UTC at `moment`: the system time zone's (daylight saving included), or
  // the pinned offset.
  static std::chrono::seconds UtcOffset(TimePoint moment);
  // `moment` as local wall-clock time.
  static LocalTime ToLocal(TimePoint moment);
  static LocalTime LocalNow() { return ToLocal(UtcNow()); }

  static void SetUtcNow(TimePoint moment);
  // From now on "now" is `start` plus the game's unscaled time from this call on: the archive's
  // timers (days, chests, maintenance, offline minutes) advance with the simulated frames, however
  // fast the machine runs them. SetUtcNow and Reset end it.
  static void FollowGameTime(TimePoint start);
  static void Advance(Clock::duration by);  // pins now first when it was not pinned
  static void SetUtcOffset(std::chrono::seconds offset);
  // Back to the system clock and the system time zone.
  static void Reset();

  // Bumped on every change made through the setters, so cached conversions can tell they are stale.
  static std::uint64_t Generation();
};

}  // namespace game
