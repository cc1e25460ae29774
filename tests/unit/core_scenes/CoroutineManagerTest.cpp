/*
 * Runs coroutines on a scheduler component and checks in which frame each step happens.
 * AddCoroutine takes the first step at once and returns an id, or -1 when it refuses; later steps
 * come from the frames that RunFrames plays, held back by what the routine last yielded or
 * awaited. Tasks live in a map shared between schedulers, which FindCoroutine and coroutineCount
 * read without an instance. The exact ids and frame numbers below expect both counters to start
 * afresh in each test.
 */
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/core/CoroutineManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "unit/core_scenes/SceneFixture.h"

namespace {

using game::CoroutineManager;
using game::IdAssginer;
using game::NextFrame;
using game::Routine;
using game::WaitForSeconds;
using scenestest::kFrame;
using scenestest::RunFrames;

// The kind sits above bit 56 and the count below it: (1 << 56) + 100 = 72057594037928036.
constexpr int64_t kFirstTaskId = 72057594037928036;

// Counts its steps: one at once, then one per frame.
Routine Counter(int* steps) {
  // Never ends by itself, so a task running it lasts until it is removed or its scheduler is
  // destroyed.
  for (;;) {
    ++*steps;
    co_yield NextFrame{};
  }
}

// Waits first for time and then for a single frame, and finishes by itself, unlike Counter. The
// log is held by pointer and has to outlive the task.
Routine Stages(std::vector<std::string>* log) {
  log->push_back("begin");
  co_await WaitForSeconds{0.5f};
  log->push_back("after wait");
  co_await NextFrame{};
  log->push_back("end");
}

// Stands in for an asynchronous operation: the awaiting routine polls isDone(), and the test sets
// the flag by hand.
struct FakeRequest {
  bool done = false;
  bool isDone() const { return done; }
};

Routine AwaitRequest(const FakeRequest* request, int* resumedAtFrame) {
  co_await *request;
  *resumedAtFrame = engine::Time::frameCount();
}

// Sets a flag when the routine's frame is destroyed.
struct FrameGuard {
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

Routine Guarded(bool* destroyed) {
  // The guard lives in the coroutine frame. The loop never exits, so its destructor can run only
  // when the frame itself is destroyed.
  FrameGuard guard{destroyed};
  for (;;) co_yield nullptr;
}

class CoroutineManagerTest : public scenestest::SceneTest {
 protected:
  // Asks for the singleton on every use because it is created on demand and some tests destroy it;
  // a stored reference would dangle.
  CoroutineManager& Scheduler() { return CoroutineManager::Singleton(); }
};

TEST_F(CoroutineManagerTest, IdsCarryTheirKindAndCountFrom100PerKind) {
  EXPECT_EQ(IdAssginer::getId(IdAssginer::IdType::CoroutineId), kFirstTaskId);
  EXPECT_EQ(IdAssginer::getId(IdAssginer::IdType::CoroutineId), kFirstTaskId + 1);
  // Each kind has its own counter: ActorId starts at 100 here, and the next CoroutineId continues
  // with 102 as if this call had not happened.
  EXPECT_EQ(IdAssginer::getId(IdAssginer::IdType::ActorId), (int64_t{2} << 56) + 100);
  EXPECT_EQ(IdAssginer::getId(IdAssginer::IdType::CoroutineId), kFirstTaskId + 2);
  EXPECT_EQ(IdAssginer::getId(IdAssginer::IdType::CoolDown), (int64_t{7} << 56) + 100);
}

TEST_F(CoroutineManagerTest, IdsStayUniqueAcrossThreads) {
  constexpr int kThreads = 4, kPerThread = 2000;
  // Sized before the threads start, and each thread appends only to its own element, so the
  // collecting needs no lock.
  std::vector<std::vector<int64_t>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&got, t] {
      for (int i = 0; i < kPerThread; ++i)
        got[t].push_back(IdAssginer::getId(IdAssginer::IdType::AsyncHttpId));
    });
  for (auto& th : threads) th.join();
  // Duplicates collapse in a set, so a size of 8000 shows that no id was given twice. With the
  // lowest at 100 and the highest at 100 + 7999 = 8099 above the base, there are no gaps either.
  std::set<int64_t> all;
  for (const auto& ids : got) all.insert(ids.begin(), ids.end());
  EXPECT_EQ(all.size(), size_t{kThreads * kPerThread});
  EXPECT_EQ(*all.begin(), (int64_t{3} << 56) + 100);
  EXPECT_EQ(*all.rbegin(), (int64_t{3} << 56) + 100 + kThreads * kPerThread - 1);
}

TEST_F(CoroutineManagerTest, SingletonLivesOnAPersistentObjectOfItsOwn) {
  CoroutineManager& a = Scheduler();
  EXPECT_EQ(&a, &Scheduler());
  EXPECT_EQ(a.gameObject()->name(), "_CoroutineManager_");
  EXPECT_TRUE(a.gameObject()->isPersistent());
  // Loading a scene drops ordinary objects; the persistent one must survive so that running tasks
  // aren't lost.
  engine::Scene::LoadNewScene("Next");
  EXPECT_EQ(&a, &Scheduler());
}

TEST_F(CoroutineManagerTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
  int steps = 0;
  const int64_t id = Scheduler().AddCoroutine(Counter(&steps));
  EXPECT_EQ(id, kFirstTaskId);
  EXPECT_EQ(steps, 1);
  RunFrames(3);
  // One step inside AddCoroutine plus one for each of three frames.
  EXPECT_EQ(steps, 4);
  ASSERT_NE(CoroutineManager::FindCoroutine(id), nullptr);
  EXPECT_TRUE(CoroutineManager::FindCoroutine(id)->Running);
}

// A task started during Update has had its step for that frame; the scheduler phase that follows
// must not step it again.
class StartsTaskInUpdate : public engine::Component {
 public:
  int steps = 0;
  bool started = false;
  void Update() override {
    if (started) return;
    started = true;
    CoroutineManager::Singleton().AddCoroutine(Counter(&steps));
  }
};

TEST_F(CoroutineManagerTest, TaskStartedDuringUpdateStepsOncePerFrame) {
  // Creates the scheduler beforehand, so it already takes part in the frame in which the starter
  // adds its task.
  Scheduler();
  auto* starter = engine::GameObject::Create("starter")->AddComponent<StartsTaskInUpdate>();
  RunFrames(1);
  EXPECT_EQ(starter->steps, 1);
  RunFrames(2);
  EXPECT_EQ(starter->steps, 3);
}

TEST_F(CoroutineManagerTest, SecondsFollowTheTimeScale) {
  std::vector<std::string> log;
  // At half speed, half a second of game time takes 60 frames. The wait must still hold after 59
  // and end in the next one.
  engine::Time::SetTimeScale(0.5f);
  Scheduler().AddCoroutine(Stages(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  RunFrames(59);  // 0.49 s of game time
  EXPECT_EQ(log.size(), 1u);
  RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "after wait"}));
  RunFrames(1);
  EXPECT_EQ(log.back(), "end");
  // The routine has returned, and a finished task leaves the map without being removed by hand.
  EXPECT_EQ(CoroutineManager::coroutineCount(), 0u);
}

TEST_F(CoroutineManagerTest, AsyncOperationResumesTheFrameAfterItCompletes) {
  FakeRequest request;
  int resumedAt = -1;
  Scheduler().AddCoroutine(AwaitRequest(&request, &resumedAt));
  RunFrames(5);
  EXPECT_EQ(resumedAt, -1);
  // Set between frames 5 and 6, so the routine can see it in frame 6 at the earliest.
  request.done = true;
  RunFrames(1);
  EXPECT_EQ(resumedAt, 6);
}

TEST_F(CoroutineManagerTest, PausedTaskIsNotSteppedAndResumesFromItsWait) {
  std::vector<std::string> log;
  const int64_t id = Scheduler().AddCoroutine(Stages(&log));
  Scheduler().PauseCoroutine(id);
  RunFrames(60);  // the wait ran out while paused
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  // The half second needs 30 frames and 60 have passed. If the pause had stopped the wait as well,
  // the single frame below would not be enough.
  Scheduler().ResumeCoroutine(id);
  RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "after wait"}));

  int steps = 0;
  const int64_t counter = Scheduler().AddCoroutine(Counter(&steps));
  Scheduler().PauseCoroutine(counter);
  RunFrames(4);
  EXPECT_EQ(steps, 1);
  // Frames missed during the pause aren't made up: one step from the start plus two after resuming
  // gives 3.
  Scheduler().ResumeCoroutine(counter);
  RunFrames(2);
  EXPECT_EQ(steps, 3);
}

TEST_F(CoroutineManagerTest, EndedTasksAreForgotten) {
  std::vector<std::string> log;
  const int64_t id = Scheduler().AddCoroutine(Stages(&log));
  // The wait takes 30 frames and the final step one more, so 40 leave room to spare.
  RunFrames(40);
  ASSERT_EQ(log.back(), "end");
  EXPECT_EQ(CoroutineManager::FindCoroutine(id), nullptr);

  engine::LogCapture cap;
  // Removing an unknown id is silent, while pausing and resuming one each log an error, hence the
  // count of 2.
  Scheduler().RemoveCoroutine(id);
  EXPECT_TRUE(cap.Errors().empty());
  Scheduler().PauseCoroutine(id);
  Scheduler().ResumeCoroutine(id);
  EXPECT_EQ(cap.Count("coroutine: 72057594037928036 is not exist!"), 2);
}

TEST_F(CoroutineManagerTest, RemoveStopsTheTaskAndFreesItsRoutine) {
  bool destroyed = false;
  const int64_t id = Scheduler().AddCoroutine(Guarded(&destroyed));
  RunFrames(2);
  // Held across the removal so that Running can still be read once the map has dropped the task.
  auto task = CoroutineManager::FindCoroutine(id);
  ASSERT_NE(task, nullptr);
  Scheduler().RemoveCoroutine(id);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(task->Running);
  EXPECT_EQ(CoroutineManager::FindCoroutine(id), nullptr);
  RunFrames(2);  // nothing left to step
}

// The id comes by pointer because the first step runs inside AddCoroutine, before the caller has
// it. That is why the removal waits for the second step; the third increment must not be reached.
Routine RemovesItself(int64_t* id, int* steps) {
  ++*steps;
  co_yield NextFrame{};
  ++*steps;
  CoroutineManager::Singleton().RemoveCoroutine(*id);
  co_yield NextFrame{};
  ++*steps;
}

TEST_F(CoroutineManagerTest, TaskMayRemoveItselfFromItsOwnStep) {
  int64_t id = 0;
  int steps = 0;
  id = Scheduler().AddCoroutine(RemovesItself(&id, &steps));
  RunFrames(4);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(CoroutineManager::FindCoroutine(id), nullptr);
}

TEST_F(CoroutineManagerTest, DelayedCallTimings) {
  std::vector<std::string> calls;
  // A negative delay makes the call before DelayedCall returns, whereas zero still waits for the
  // next frame. One second is 60 frames: after 1 + 58 it has not fired, one frame later it has.
  Scheduler().DelayedCall(-1.0f, [&] { calls.push_back("negative"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"negative"}));

  Scheduler().DelayedCall(0.0f, [&] { calls.push_back("zero"); });
  Scheduler().DelayedCall(1.0f, [&] { calls.push_back("one second"); });
  EXPECT_EQ(calls.size(), 1u);
  RunFrames(1);
  EXPECT_EQ(calls.back(), "zero");
  RunFrames(58);
  EXPECT_EQ(calls.size(), 2u);
  RunFrames(1);
  EXPECT_EQ(calls.back(), "one second");
}

TEST_F(CoroutineManagerTest, InactiveSchedulerRefusesTasks) {
  Scheduler().gameObject()->SetActive(false);
  int steps = 0;
  // The refusal comes before the first step, so the counter stays at 0. Even a negative delay,
  // which otherwise calls at once, does nothing here.
  EXPECT_EQ(Scheduler().AddCoroutine(Counter(&steps)), -1);
  bool called = false;
  EXPECT_EQ(Scheduler().DelayedCall(-1.0f, [&] { called = true; }), -1);
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(called);
  EXPECT_EQ(CoroutineManager::coroutineCount(), 0u);
}

Routine FailsOnSecondStep(int* steps) {
  ++*steps;
  co_yield NextFrame{};
  ++*steps;
  // The exception must not escape into the frame loop. It is logged, and the healthy task still
  // reaches 1 + 3 = 4 steps.
  throw std::runtime_error("boom");
}

TEST_F(CoroutineManagerTest, FailingRoutineEndsOnlyItsOwnTask) {
  int failing = 0, healthy = 0;
  engine::LogCapture cap;
  const int64_t bad = Scheduler().AddCoroutine(FailsOnSecondStep(&failing));
  Scheduler().AddCoroutine(Counter(&healthy));
  RunFrames(3);
  EXPECT_EQ(failing, 2);
  EXPECT_EQ(healthy, 4);
  EXPECT_TRUE(cap.Contains("boom"));
  // Its entry stays until it is removed by id.
  ASSERT_NE(CoroutineManager::FindCoroutine(bad), nullptr);
  // The entry is still in the map, so pausing it logs no error, unlike a task that ended normally.
  Scheduler().PauseCoroutine(bad);
  EXPECT_FALSE(cap.Contains("is not exist!"));
  Scheduler().RemoveCoroutine(bad);
  EXPECT_EQ(CoroutineManager::FindCoroutine(bad), nullptr);
}

TEST_F(CoroutineManagerTest, DestroyingASchedulerEndsEveryTask) {
  int steps = 0;
  bool destroyed = false;
  const int64_t id = Scheduler().AddCoroutine(Counter(&steps));
  Scheduler().AddCoroutine(Guarded(&destroyed));
  auto task = CoroutineManager::FindCoroutine(id);
  // Destruction completes within this call, so the checks right after it need no frame in between.
  engine::DestroyImmediate(Scheduler().gameObject());
  EXPECT_FALSE(task->Running);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(CoroutineManager::coroutineCount(), 0u);
  RunFrames(2);
  EXPECT_EQ(steps, 1);
  // The next use makes a new scheduler.
  EXPECT_NE(Scheduler().AddCoroutine(Counter(&steps)), -1);
}

TEST_F(CoroutineManagerTest, NewSchedulerStartsAnEmptySharedMap) {
  int steps = 0;
  const int64_t id = Scheduler().AddCoroutine(Counter(&steps));
  // Adding a second scheduler replaces the shared map with an empty one, so the earlier id can no
  // longer be found.
  auto* other = engine::GameObject::Create("other")->AddComponent<CoroutineManager>();
  EXPECT_EQ(CoroutineManager::FindCoroutine(id), nullptr);
  // Any scheduler reaches the tasks of another through the shared map.
  const int64_t mine = other->AddCoroutine(Counter(&steps));
  Scheduler().PauseCoroutine(mine);
  EXPECT_TRUE(CoroutineManager::FindCoroutine(mine)->Paused);
}

TEST_F(CoroutineManagerTest, SchedulerDestroyedByItsOwnTaskIsSafe) {
  int after = 0;
  // The pointer is passed as a parameter because parameters are copied into the coroutine frame,
  // whereas captures would stay in the lambda object.
  auto routine = [](int* after) -> Routine {
    co_yield NextFrame{};
    // Destroys the scheduler in the middle of its own step. The routine still runs on to its next
    // co_yield, which gives after = 1, and is not resumed again.
    engine::DestroyImmediate(CoroutineManager::Singleton().gameObject());
    ++*after;
    co_yield NextFrame{};
    ++*after;
  };
  Scheduler().AddCoroutine(routine(&after));
  RunFrames(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(CoroutineManager::coroutineCount(), 0u);
}

}  // namespace
