/*
 * Getters and setters work on one shared TimeState, a function-local static that is built on first
 * use and so is ready even during static initialization. Getters for scaled time pick the frame or
 * the fixed-step value by inFixedStep, while setters check their input before storing it.
 */
#include "platform/core/Time.h"

#include "platform/core/Log.h"
#include "platform/core/detail/World.h"

namespace engine {

namespace detail {
TimeState& TimeStateRef() {
  static TimeState state;
  return state;
}
}  // namespace detail

namespace {
detail::TimeState& T() { return detail::TimeStateRef(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::timeScale() { return T().timeScale; }

void Time::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN is caught too; scale < 0 would let it through.
  if (!(scale >= 0.0f)) {
    Log::Errorf("Time scale must be >= 0, got {}; using 0", scale);
    scale = 0.0f;
  }
  T().timeScale = scale;
}

float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // NaN fails this test as well, and the previous step stays in force.
  if (!(seconds > 0.0f)) {
    Log::Errorf("Fixed delta time must be > 0, got {}; kept {}", seconds, T().fixedDeltaTime);
    return;
  }
  T().fixedDeltaTime = seconds;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }

float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
  if (!(seconds > 0.0f)) {
    Log::Errorf("Maximum delta time must be > 0, got {}; kept {}", seconds, T().maximumDeltaTime);
    return;
  }
  T().maximumDeltaTime = seconds;
}

int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

float Time::realtimeSinceStartup() {
  // Subtracted as double before narrowing, so a clock with a large start value does not cost the
  // float its small fractions.
  if (T().realtimeClock) return static_cast<float>(T().realtimeClock() - T().realtimeOrigin);
  return static_cast<float>(T().unscaledTime);
}

void Time::SetRealtimeClock(RealtimeClock clock) {
  // Installing a clock restarts the reading at 0; passing null returns to the unscaled sum.
  T().realtimeClock = clock;
  T().realtimeOrigin = clock ? clock() : 0.0;
}

}  // namespace engine
