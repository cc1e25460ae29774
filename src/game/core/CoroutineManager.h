#pragma once
// The task scheduler: frame-stepped routines and delayed calls with 64-bit ids, on the main thread.
//
// Stepping: each scheduler steps the tasks it started from the engine's Scheduler phase, once per
// frame after every Update and before LateUpdate. AddCoroutine runs a task's first step at once; a
// task never steps twice in one frame, so one started during Update waits for the next frame like
// one started anywhere else. A scheduler whose object is inactive steps nothing until it is active
// again (and refuses new tasks).
//
// The id → task map is shared by all schedulers, so any of them can pause, resume or remove any
// task; a newly created scheduler starts a fresh, empty map, and a destroyed one ends every task in
// the map.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CoroutineTask.h"
#include "game/core/IdAssginer.h"
#include "game/core/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class CoroutineManager : public engine::Component {
 public:
  // The scheduler on "_CoroutineManager_" (made on first use, kept across scene loads).
  static CoroutineManager& Singleton();

  ~CoroutineManager() override;

  // The task id, or -1 (nothing scheduled) when this scheduler's object is inactive.
  int64_t AddCoroutine(Routine routine);
  // Ends the task; unknown ids are ignored.
  void RemoveCoroutine(int64_t id);
  // Unknown ids log "coroutine: <id> is not exist!".
  void PauseCoroutine(int64_t id);
  void ResumeCoroutine(int64_t id);
  // Calls `callback` after `delayedTime` seconds of scaled game time, in a later frame even for 0; a
  // negative delay calls it before DelayedCall returns. Returns the task id (or -1 as AddCoroutine).
  int64_t DelayedCall(float delayedTime, std::function<void()> callback);

  // The task of a live id, or null.
  static std::shared_ptr<const CoroutineTask> FindCoroutine(int64_t id);
  static size_t coroutineCount() { return mCoroutines.size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  static Routine RunTask(CoroutineTask* task, Routine inner);
  static void StepTask(const std::shared_ptr<CoroutineTask>& task);
  static std::shared_ptr<CoroutineTask> Find(int64_t id);
  void EnsureStepping();
  void StepAll();
  void Prune();

  static inline std::map<std::string, std::shared_ptr<CoroutineTask>> mCoroutines;
  static inline engine::Handle<CoroutineManager> instance;

  std::vector<std::shared_ptr<CoroutineTask>> tasks_;  // the tasks this scheduler started
  int frameCallbackId_ = 0;
};

}  // namespace game
