#pragma once
// One scheduled routine: its id, whether it still runs, whether it is paused, and the wrapper
// routine that the scheduler steps for it (the wrapper honours Paused and Running around the
// caller's routine).
#include <cstdint>

#include "game/core/Routine.h"

namespace game {

class CoroutineManager;

class CoroutineTask {
 public:
  explicit CoroutineTask(int64_t id) : Id(id) {}
  CoroutineTask(const CoroutineTask&) = delete;
  CoroutineTask& operator=(const CoroutineTask&) = delete;

  int64_t Id;
  bool Running = true;
  bool Paused = false;
  Routine coroutine;

 private:
  friend class CoroutineManager;
  int lastStepFrame_ = -1;  // the frame of the last step, so a task steps at most once per frame
  bool stepping_ = false;   // inside its own step: the frame cannot be destroyed now
};

}  // namespace game
