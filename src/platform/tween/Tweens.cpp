#include "platform/tween/Tweens.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

constexpr int kDefaultCapacity = 256;

}  // namespace

TweenRunner& Tweens::Runner() {
  static TweenRunner* runner = [] {
    auto* r = new TweenRunner(kDefaultCapacity);  // lives to the end of the process, like the frame loop
    Engine::AddFrameCallback(FramePhase::Scheduler, kFrameOrder, [](float) { Tick(); });
    // A reset destroys every object; owner-less tweens must not outlive the world they animate.
    Engine::AddResetListener([] { Runner().KillAll(); });
    return r;
  }();
  return *runner;
}

void Tweens::Init(int capacity) {
  TweenRunner& runner = Runner();
  runner.Reserve(capacity);
  Log::Infof("Tweens: pool of {} tweens", runner.capacity());
}

void Tweens::Tick() { Runner().Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

}  // namespace engine
