#pragma once
// Game time, advanced once per frame by Engine::RunFrame. Scaled values follow timeScale; unscaled
// ones ignore it (UI animations, slow-motion ramps). Inside a fixed step deltaTime() reads
// fixedDeltaTime() and time() reads fixedTime(), so code shared by both paths just works.

namespace engine {

class Time {
 public:
  // Seconds of the current frame, scaled (the frame time is first capped at maximumDeltaTime()).
  static float deltaTime();
  // Seconds of the current frame as given to RunFrame (not capped, not scaled).
  static float unscaledDeltaTime();
  // Scaled seconds since the start, at the beginning of this frame.
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();

  static float timeScale();
  // Negative values are refused (logged) and read as 0.
  static void SetTimeScale(float scale);

  // Default 0.02 s. Values <= 0 are refused (logged).
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  // Scaled time at the current (or last) fixed step.
  static float fixedTime();

  // Cap of one frame's time before scaling; default 0.333 s.
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  // 1 during the first frame, 2 during the second, ...; 0 before any frame ran.
  static int frameCount();
  static bool inFixedTimeStep();

  // Wall-clock seconds when a clock is installed (windowed runs), else the unscaled sum of frame
  // times, which keeps headless runs deterministic.
  static float realtimeSinceStartup();
  using RealtimeClock = double (*)();
  static void SetRealtimeClock(RealtimeClock clock);
};

}  // namespace engine
