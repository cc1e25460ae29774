/*
 * Steps the engine by one fixed frame time per pass: due focus and pause changes go out first,
 * then the before-frame callback, then the frame itself. The limits and the quit request are
 * tested ahead of each frame, so a run can end with no frames at all. Run sorts the injections
 * once at its start and walks them in step with the frame number.
 */
#include "platform/app/HeadlessDriver.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace engine {

HeadlessDriver::HeadlessDriver(HeadlessOptions options) : options_(options) {
  // Negated so that NaN, which fails every comparison, takes the fallback along with zero and
  // negative times.
  if (!(options_.frameTime > 0.0f)) {
    Log::Errorf("Headless frame time must be > 0, got {}; using 1/60", options_.frameTime);
    options_.frameTime = 1.0f / 60.0f;
  }
}

void HeadlessDriver::InjectFocus(int frame, bool focused) { injections_.push_back({frame, true, focused}); }
void HeadlessDriver::InjectPause(int frame, bool paused) { injections_.push_back({frame, false, paused}); }
void HeadlessDriver::SetBeforeFrame(std::function<void(int)> callback) { beforeFrame_ = std::move(callback); }

int HeadlessDriver::Run() {
  // Stable, so changes injected for the same frame arrive in the order they were added.
  std::stable_sort(injections_.begin(), injections_.end(),
                   [](const Injection& a, const Injection& b) { return a.frame < b.frame; });
  // Input injected from the before-frame callback (autopilot, tests) reaches the frame it precedes.
  InputSystem::Install();
  size_t next = 0;
  double simulated = 0.0;
  framesRun_ = 0;
  for (;;) {
    if (options_.maxFrames > 0 && framesRun_ >= options_.maxFrames) {
      stopReason_ = HeadlessStop::FrameLimit;
      break;
    }
    // Half a frame of slack so float frame times that sum to just under the limit still stop.
    if (options_.maxSeconds > 0.0f && simulated + options_.frameTime * 0.5 >= options_.maxSeconds) {
      stopReason_ = HeadlessStop::TimeLimit;
      break;
    }
    if (Application::isQuitRequested()) {
      stopReason_ = HeadlessStop::QuitRequested;
      break;
    }
    const int frame = framesRun_ + 1;
    // With <=, an entry numbered 0 or below goes out ahead of frame 1 instead of blocking those
    // behind it.
    for (; next < injections_.size() && injections_[next].frame <= frame; ++next) {
      const Injection& in = injections_[next];
      if (in.focus)
        Application::NotifyFocus(in.value);
      else
        Application::NotifyPause(in.value);
    }
    if (beforeFrame_) beforeFrame_(frame);
    Engine::RunFrame(options_.frameTime);
    ++framesRun_;
    simulated += options_.frameTime;
  }
  if (options_.sendQuitAtEnd) Engine::SendApplicationQuit();
  return framesRun_;
}

}  // namespace engine
