/*
 * Runs frames over the one shared World: it advances the clock, calls callbacks and component
 * hooks in order, and destroys what is due before rendering. The inFrame flag turns away nested
 * frames and resets. Changes to the callback lists apply at once when no walk is running and are
 * deferred otherwise.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/detail/World.h"

namespace engine {

using detail::World;

void Engine::RunFrame(float unscaledDeltaTime) {
  World& w = World::Get();
  if (w.inFrame) {
    Log::Error("Engine::RunFrame called from inside a frame; ignored");
    return;
  }
  detail::TimeState& t = detail::TimeStateRef();
  // Written as a negated comparison so that NaN also becomes 0; a plain "< 0" test would let it
  // into the clocks.
  if (!(unscaledDeltaTime >= 0.0f)) unscaledDeltaTime = 0.0f;
  w.inFrame = true;

  ++t.frameCount;
  t.unscaledDeltaTime = unscaledDeltaTime;
  // The cap applies before the scale: with a maximum of 0.1 and scale 2, a 0.5 s frame gives 0.2.
  // Unscaled time still advances by the full 0.5.
  t.deltaTime = std::min(unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDeltaTime;

  w.RunCallbacks(FramePhase::Input, t.deltaTime);
  w.RunStarts();

  // The remainder carries over to the next frame: with a step of 0.02 and an empty accumulator,
  // 0.05 runs two steps and leaves 0.01.
  t.fixedAccumulator += t.deltaTime;
  // The tolerance absorbs float frame times such as 1/60 that sum to just under a step.
  while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    w.RunHook(World::Hook::FixedUpdate);
    w.RunCallbacks(FramePhase::PhysicsStep, t.fixedDeltaTime);
    w.RunCallbacks(FramePhase::ContactDispatch, t.fixedDeltaTime);
    t.inFixedStep = false;
  }
  // The tolerance can start a step up to 1e-7 early, which leaves a tiny negative remainder.
  if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

  w.RunStarts();
  w.RunHook(World::Hook::Update);
  w.RunCallbacks(FramePhase::Scheduler, t.deltaTime);
  w.RunHook(World::Hook::LateUpdate);

  w.FlushDestroyQueue();
  w.FreeZombies();
  w.CompactBehaviours();

  w.RunCallbacks(FramePhase::Render, t.deltaTime);
  // Cleared only after rendering, so a render callback cannot start a frame or a reset either.
  w.inFrame = false;
  // Anything destroyed at once during rendering is freed here.
  w.FreeZombies();
}

int Engine::AddFrameCallback(FramePhase phase, int order, FrameCallback callback) {
  World& w = World::Get();
  if (!callback) return 0;
  World::CallbackEntry entry{w.nextCallbackId++, order, std::move(callback), false};
  const int id = entry.id;
  // Inserting into a list that is being walked could upset the walk, so the entry waits in a
  // separate list.
  if (w.callbackWalkDepth > 0) {
    w.addedWhileWalking.emplace_back(phase, std::move(entry));
  } else {
    auto& list = w.callbacks[static_cast<size_t>(phase)];
    // upper_bound lands after equal orders, which keeps registration order: a new 10 in 0, 10, 10,
    // 20 goes just before 20.
    auto pos = std::upper_bound(list.begin(), list.end(), order,
                                [](int o, const World::CallbackEntry& e) { return o < e.order; });
    list.insert(pos, std::move(entry));
  }
  return id;
}

bool Engine::RemoveFrameCallback(int id) {
  World& w = World::Get();
  for (auto& list : w.callbacks)
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->id == id && !it->removed) {
        // During a walk the entry is only marked, so the list keeps its shape. The check on
        // removed above makes a second removal of the same id return false.
        if (w.callbackWalkDepth > 0)
          it->removed = true;
        else
          list.erase(it);
        return true;
      }
  // Covers a callback that is added and removed within the same walk.
  for (auto it = w.addedWhileWalking.begin(); it != w.addedWhileWalking.end(); ++it)
    if (it->second.id == id) {
      w.addedWhileWalking.erase(it);
      return true;
    }
  return false;
}

void Engine::Reset() {
  World& w = World::Get();
  if (w.inFrame || w.hookDepth > 0 || w.resetting) {
    Log::Error("Engine::Reset called from inside a frame; ignored");
    return;
  }
  w.resetting = true;
  // Hooks may create objects while dying; repeat until the scene is empty.
  for (int round = 0; round < 16 && !w.roots().empty(); ++round)
    for (GameObject* root : w.scene.GetRootGameObjects()) w.DestroyObjectNow(*root);
  // Cleared after the destruction rounds, so that entries queued by dying hooks go as well.
  w.destroyQueue.clear();
  w.pendingStart.clear();
  w.FreeZombies();
  w.CompactBehaviours();
  w.ResetSceneName();
  detail::TimeState& t = detail::TimeStateRef();
  // Assigning a fresh TimeState would lose the installed clock, so it is saved and put back; the
  // origin is then read from it again, or is 0 without a clock.
  const Time::RealtimeClock clock = t.realtimeClock;
  t = detail::TimeState{};
  t.realtimeClock = clock;
  t.realtimeOrigin = clock ? clock() : 0.0;
  // Copy: a listener may remove itself.
  auto listeners = w.resetListeners;
  for (auto& [id, fn] : listeners) fn();
  // Still set while the listeners run, so a listener that calls Reset is refused.
  w.resetting = false;
}

int Engine::AddResetListener(std::function<void()> listener) {
  World& w = World::Get();
  const int id = w.nextResetListenerId++;
  w.resetListeners.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveResetListener(int id) {
  auto& l = World::Get().resetListeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& e) { return e.first == id; }), l.end());
}

void Engine::SendApplicationPause(bool paused) {
  World::Get().Broadcast([](Component& c, bool v) { c.OnApplicationPause(v); }, paused);
  World::Get().FreeZombiesIfIdle();
}

void Engine::SendApplicationFocus(bool focused) {
  World::Get().Broadcast([](Component& c, bool v) { c.OnApplicationFocus(v); }, focused);
  World::Get().FreeZombiesIfIdle();
}

void Engine::SendApplicationQuit() {
  // Broadcast passes a bool to its function; quitting has no use for it, so false is a filler.
  World::Get().Broadcast([](Component& c, bool) { c.OnApplicationQuit(); }, false);
  World::Get().FreeZombiesIfIdle();
}

bool Engine::isInFrame() { return World::Get().inFrame; }
int Engine::objectCount() { return static_cast<int>(World::Get().objects.size()); }
// Counts only entries whose target still tests true, so the result can be lower than the queue's
// size.
int Engine::pendingDestroyCount() {
  int n = 0;
  for (const auto& e : World::Get().destroyQueue)
    if (e.target) ++n;
  return n;
}

}  // namespace engine
