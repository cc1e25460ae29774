/*
 * Runs coroutines across frames from one game object that survives scene changes. AddCoroutine
 * wraps a routine in RunTask and steps it once immediately; after that StepAll resumes it in the
 * scheduler phase of each frame in which its wait is over. Tasks sit in two containers:
 * mCoroutines finds them by id, tasks_ holds them for stepping until Prune drops them. A step may
 * remove its own task or destroy the manager, so callers hold shared copies and check a handle
 * before touching members again.
 */
#include "game/core/CoroutineManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game {
namespace {

// A negative delay skips the wait, so the callback runs inside DelayedCall, before the caller has
// the id. Both parameters are taken by value because the coroutine must own them while suspended.
Routine DelayedRoutine(float delayedTime, std::function<void()> callback) {
  if (delayedTime >= 0.0f) co_await WaitForSeconds{delayedTime};
  if (callback) callback();
}

void LogMissing(int64_t id) { engine::Log::Error(fmt::format("coroutine: {} is not exist!", id)); }

}  // namespace

// The handle turns empty when the manager is destroyed, so the next call builds a new one.
CoroutineManager& CoroutineManager::Singleton() {
  if (CoroutineManager* current = instance.Get()) return *current;
  engine::GameObject* go = engine::GameObject::Create("_CoroutineManager_");
  CoroutineManager* created = go->AddComponent<CoroutineManager>();
  instance = created;
  engine::DontDestroyOnLoad(go);
  return *created;
}

CoroutineManager::~CoroutineManager() {
  if (frameCallbackId_ != 0) engine::Engine::RemoveFrameCallback(frameCallbackId_);
}

void CoroutineManager::Awake() {
  mCoroutines = {};
  EnsureStepping();
}

void CoroutineManager::OnDestroy() {
  for (auto& [key, task] : mCoroutines) task->Running = false;
  mCoroutines.clear();
  // The tasks die with their scheduler; one that is stepping right now (it destroyed us) lets go of
  // its frame when its step returns.
  for (auto& task : tasks_) {
    task->Running = false;
    // Releasing a frame that is executing would destroy it beneath its own code, so StepTask does
    // it after the step.
    if (!task->stepping_) task->coroutine.Release();
  }
  tasks_.clear();
  if (frameCallbackId_ != 0) {
    engine::Engine::RemoveFrameCallback(frameCallbackId_);
    frameCallbackId_ = 0;
  }
}

void CoroutineManager::EnsureStepping() {
  if (frameCallbackId_ != 0) return;
  // The callback holds a handle instead of this, so a call arriving after destruction finds
  // nothing and does nothing.
  engine::Handle<CoroutineManager> self(this);
  frameCallbackId_ = engine::Engine::AddFrameCallback(engine::FramePhase::Scheduler, 0, [self](float) {
    if (CoroutineManager* s = self.Get()) s->StepAll();
  });
}

// Paused is looked at only when the current wait has ended; from then on the task polls once a
// frame and the inner routine stays where it was.
Routine CoroutineManager::RunTask(CoroutineTask* task, Routine inner) {
  while (task->Running) {
    if (task->Paused) {
      co_yield NextFrame{};
      continue;
    }
    const Routine::Status status = inner.Step();
    if (status == Routine::Status::Suspended) {
      // The inner routine's wait is passed outward so that StepAll can test it on the wrapper
      // without resuming anything.
      co_yield inner.wait();
      continue;
    }
    if (status == Routine::Status::Failed) {
      // Only this task ends; its entry stays until someone removes it by id.
      engine::Log::Error(fmt::format("coroutine: {} failed: {}", task->Id, inner.failure()));
      // Running stays true on this path; Prune drops the task because its coroutine is done.
      co_return;
    }
    task->Running = false;
  }
  auto it = mCoroutines.find(std::to_string(task->Id));
  if (it != mCoroutines.end() && it->second.get() == task) mCoroutines.erase(it);
}

void CoroutineManager::StepTask(const std::shared_ptr<CoroutineTask>& task) {
  // `task` is a copy held by the caller, so the task outlives a RemoveCoroutine from inside itself.
  task->lastStepFrame_ = engine::Time::frameCount();
  task->stepping_ = true;
  task->coroutine.Step();
  task->stepping_ = false;
  if (!task->Running || task->coroutine.done()) task->coroutine.Release();
}

// Returns -1 and drops the routine when the object is inactive. A routine that never waits
// finishes during the first step, so its id is already unknown to Find when the caller receives
// it.
int64_t CoroutineManager::AddCoroutine(Routine routine) {
  engine::GameObject* go = gameObject();
  if (go == nullptr || !go->activeInHierarchy()) return -1;
  const int64_t id = IdAssginer::getId(IdAssginer::IdType::CoroutineId);
  auto task = std::make_shared<CoroutineTask>(id);
  mCoroutines[std::to_string(id)] = task;
  // The wrapper gets a raw pointer because the task owns the wrapper; a shared one would form a
  // cycle and never be freed.
  task->coroutine = RunTask(task.get(), std::move(routine));
  tasks_.push_back(task);
  EnsureStepping();
  engine::Handle<CoroutineManager> self(this);
  StepTask(task);
  // The first step may have destroyed this scheduler.
  if (CoroutineManager* s = self.Get()) s->Prune();
  return id;
}

std::shared_ptr<CoroutineTask> CoroutineManager::Find(int64_t id) {
  auto it = mCoroutines.find(std::to_string(id));
  return it == mCoroutines.end() ? nullptr : it->second;
}

std::shared_ptr<const CoroutineTask> CoroutineManager::FindCoroutine(int64_t id) { return Find(id); }

// An unknown id is ignored silently, since the task may simply have finished. The entry in tasks_
// stays until the next Prune.
void CoroutineManager::RemoveCoroutine(int64_t id) {
  auto it = mCoroutines.find(std::to_string(id));
  if (it == mCoroutines.end()) return;
  std::shared_ptr<CoroutineTask> task = std::move(it->second);
  mCoroutines.erase(it);
  task->Running = false;
  if (!task->stepping_) task->coroutine.Release();
}

void CoroutineManager::PauseCoroutine(int64_t id) {
  if (auto task = Find(id))
    task->Paused = true;
  else
    LogMissing(id);
}

void CoroutineManager::ResumeCoroutine(int64_t id) {
  if (auto task = Find(id))
    task->Paused = false;
  else
    LogMissing(id);
}

int64_t CoroutineManager::DelayedCall(float delayedTime, std::function<void()> callback) {
  return AddCoroutine(DelayedRoutine(delayedTime, std::move(callback)));
}

void CoroutineManager::StepAll() {
  engine::Handle<CoroutineManager> self(this);
  const int frame = engine::Time::frameCount();
  // Steps can add or prune tasks, so the loop walks a copy; a task added during the pass is not in
  // it.
  const std::vector<std::shared_ptr<CoroutineTask>> snapshot = tasks_;
  for (const auto& task : snapshot) {
    CoroutineManager* s = self.Get();
    if (s == nullptr || !s->gameObject()->activeInHierarchy()) return;
    // The frame check keeps a task that AddCoroutine already stepped in this frame from being
    // stepped twice.
    if (!task->Running || task->coroutine.done() || task->lastStepFrame_ == frame) continue;
    if (!task->coroutine.wait().IsSatisfied()) continue;
    StepTask(task);
  }
  if (CoroutineManager* s = self.Get()) s->Prune();
}

// This can run in the middle of a step, when a routine adds another one. A task still stepping may
// leave the list, but its frame is left for StepTask to release.
void CoroutineManager::Prune() {
  std::erase_if(tasks_, [](const std::shared_ptr<CoroutineTask>& t) {
    if (t->Running && !t->coroutine.done()) return false;
    if (!t->stepping_) t->coroutine.Release();
    return true;
  });
}

}  // namespace game
