/*
 * Checks the tween runner's timing, loops, ownership, slot reuse and behaviour when callbacks
 * interfere with it. Tests start tweens on a runner and step it by hand with separate scaled and
 * unscaled deltas, so every due time can be worked out in frames. Callbacks write to locals that
 * the tests compare afterwards. Owners are real game objects, which ties a tween's life to the
 * object's, and the fixture resets the engine after each test to drop them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenRunner.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenRunnerTest : public testing::Test {
 protected:
  void TearDown() override { Engine::Reset(); }

  // Runs `n` fixed frames; returns the number of the last one.
  int Frames(int n, float scaled = kFrame, float unscaled = kFrame) {
    for (int i = 0; i < n; ++i) {
      // Counted before the step, so a callback that reads frame_ sees the number of the frame it
      // runs in, starting at 1.
      ++frame_;
      runner_.Advance(scaled, unscaled);
    }
    return frame_;
  }

  TweenRunner runner_{64};
  int frame_ = 0;
};

TEST_F(TweenRunnerTest, DelayedCallFiresOnceOnTheFrameItIsDue) {
  // A zero or negative delay still waits for the first step. 0.05 s is exactly three frames, and
  // 0.051 s just misses the third and falls on the fourth.
  struct Case {
    float delay;
    int dueFrame;
    float frame = kFrame;
  } cases[] = {{0.0f, 1},
               {-1.0f, 1},
               {kFrame, 1},
               {0.05f, 3},
               {0.051f, 4},
               {1.0f, 60},
               // three float 0.1 frames sum to a hair below float 0.3: still due on the third
               {0.3f, 3, 0.1f}};
  for (const Case& c : cases) {
    // The cases share one runner, so the frame count restarts with each to keep due frames
    // relative to its start.
    frame_ = 0;
    std::vector<int> fired;
    Tween t = runner_.DelayedCall(nullptr, c.delay, [&] { fired.push_back(frame_); });
    // Thirty frames past the due one, so a second firing would show up in the list.
    Frames(c.dueFrame + 30, c.frame, c.frame);
    EXPECT_EQ(fired, std::vector<int>{c.dueFrame}) << "delay " << c.delay;
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenRunnerTest, RepeatWhileStopsWhenTheCallbackSaysSo) {
  int calls = 0, completed = 0;
  std::vector<int> frames;
  Tween t = runner_
                .RepeatWhile(nullptr, 0.1f,
                             [&] {
                               frames.push_back(frame_);
                               // True asks for another call. The third call compares 3 < 3 and
                               // returns false, which ends the tween and counts as completing it.
                               return ++calls < 3;
                             })
                .OnComplete([&] { ++completed; });
  Frames(120);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(frames, (std::vector<int>{6, 12, 18}));  // one interval after the start, then every interval
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenRunnerTest, RepeatCountsCallsAndMakesUpForLongFrames) {
  int calls = 0;
  runner_.Repeat(nullptr, 0.05f, 4, [&] { ++calls; });
  // Only the scaled delta is long; the unscaled one keeps its default, which these tweens don't
  // use.
  Frames(1, 0.333f);  // one long frame holds six intervals, but only four calls were asked for
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(runner_.activeCount(), 0);

  int now = 0;
  // The first call happens inside Repeat, before any step. The second is due one interval later:
  // 0.5 s, or 30 frames.
  Tween t = runner_.Repeat(
      nullptr, 0.5f, 2, [&] { ++now; }, /*callNow=*/true);
  EXPECT_EQ(now, 1);  // the call at once counts as the first
  Frames(30);
  EXPECT_EQ(now, 2);
  EXPECT_FALSE(t.IsActive());

  int zero = 0;
  // A count of zero gives back a handle that is already inactive, and the callback never runs.
  EXPECT_FALSE(runner_.Repeat(nullptr, 0.5f, 0, [&] { ++zero; }).IsActive());
  // The immediate call returns 1 > 5, which is false, so the tween is over before it is handed
  // back. The total of 1 also confirms that the zero-count Repeat made no call.
  EXPECT_FALSE(runner_
                   .RepeatWhile(
                       nullptr, 0.5f, [&] { return ++zero > 5; }, /*callNow=*/true)
                   .IsActive());
  EXPECT_EQ(zero, 1);
}

TEST_F(TweenRunnerTest, YoyoLoopsRunBackAndCompleteOnce) {
  float value = -1.0f;
  int completed = 0;
  runner_.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  runner_.Advance(0.25f, 0.25f);
  EXPECT_NEAR(value, 0.25f, 1e-5f);
  runner_.Advance(1.0f, 1.0f);  // 1.25: a quarter into the way back
  EXPECT_NEAR(value, 0.75f, 1e-5f);
  runner_.Advance(0.5f, 0.5f);
  EXPECT_NEAR(value, 0.25f, 1e-5f);
  EXPECT_EQ(completed, 0);
  // Total time is now 2.25, past the end of two one-second loops. The value must land exactly on
  // the end of the way back, not overshoot it.
  runner_.Advance(0.5f, 0.5f);
  EXPECT_NEAR(value, 0.0f, 1e-6f);  // an even number of yoyo loops ends where it began
  EXPECT_EQ(completed, 1);
  Frames(10);
  EXPECT_EQ(completed, 1);

  float restart = -1.0f;
  Tween forever = runner_.Value(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) { restart = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(-1);
  // 1000 half-second steps are 500 whole loops. The extra quarter second then gives 2.5 only if no
  // error has built up and each loop restarts at 0.
  for (int i = 0; i < 1000; ++i) runner_.Advance(0.5f, 0.5f);
  runner_.Advance(0.25f, 0.25f);
  EXPECT_NEAR(restart, 2.5f, 1e-4f);
  EXPECT_TRUE(forever.IsActive());
}

TEST_F(TweenRunnerTest, DelayPrecedesTheFirstStepAndEaseShapesIt) {
  float value = -1.0f;
  runner_.Value(nullptr, 10.0f, 20.0f, 1.0f, [&](float v) { value = v; })
      .SetDelay(0.5f)
      .SetEase(Ease::OutQuad);
  runner_.Advance(0.4f, 0.4f);
  // The setter isn't called during the delay, so the -1 placed there beforehand is untouched.
  EXPECT_EQ(value, -1.0f);
  runner_.Advance(0.6f, 0.6f);  // 0.1 past the delay; the rest of the frame counts
  // 0.1 of the 0.6 step finishes the delay and the other 0.5 goes to the tween: 10 + 10 * 0.75 =
  // 17.5.
  EXPECT_NEAR(value, 10.0f + 10.0f * EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
}

TEST_F(TweenRunnerTest, UnscaledTweensRunWhileTimeStandsStill) {
  float scaled = 0.0f, unscaled = 0.0f;
  runner_.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  runner_.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; })
      .SetEase(Ease::Linear)
      .SetUnscaled();
  Frames(30, /*scaled=*/0.0f, /*unscaled=*/kFrame);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenRunnerTest, PauseAndResumeByOwner) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  float va = 0.0f, vb = 0.0f;
  int fired = 0;
  runner_.Value(a, 0.0f, 1.0f, 1.0f, [&](float v) { va = v; }).SetEase(Ease::Linear);
  runner_.DelayedCall(a, 0.5f, [&] { ++fired; });
  runner_.Value(b, 0.0f, 1.0f, 1.0f, [&](float v) { vb = v; }).SetEase(Ease::Linear);
  Frames(15);
  // Both of a's tweens are a quarter second in. Pause returns how many it stopped, and the delayed
  // call's wait is frozen along with the value.
  EXPECT_EQ(runner_.Pause(a), 2);
  Frames(60);
  EXPECT_NEAR(va, 0.25f, 1e-4f);
  EXPECT_EQ(fired, 0);
  EXPECT_FLOAT_EQ(vb, 1.0f);
  EXPECT_EQ(runner_.Resume(a), 2);
  // Fifteen more frames bring a to 0.5 s of its own time, which is also when its delayed call is
  // due. The 60 paused frames don't count.
  Frames(15);
  EXPECT_NEAR(va, 0.5f, 1e-4f);
  EXPECT_EQ(fired, 1);
}

TEST_F(TweenRunnerTest, KillByOwnerStopsOnlyItsTweensAndCanComplete) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  float va = 0.0f, vb = 0.0f;
  int aDone = 0, delayed = 0;
  runner_.Value(a, 0.0f, 1.0f, 1.0f, [&](float v) { va = v; }).OnComplete([&] { ++aDone; });
  runner_.DelayedCall(a, 5.0f, [&] { ++delayed; });
  Tween tb = runner_.Value(b, 0.0f, 1.0f, 1.0f, [&](float v) { vb = v; });
  Tween unowned = runner_.DelayedCall(nullptr, 10.0f, [] {});
  Frames(6);
  float frozen = va;
  // The unowned call was also started with a null owner, so a plain owner comparison would match
  // and kill it.
  EXPECT_EQ(runner_.Kill(static_cast<GameObject*>(nullptr)), 0);  // a null object is nobody
  EXPECT_TRUE(unowned.IsActive());
  EXPECT_EQ(runner_.Kill(TweenOwner(a)), 2);
  Frames(120);
  EXPECT_EQ(va, frozen);
  // A plain kill leaves the value where it was and runs neither on-complete nor the pending call.
  EXPECT_EQ(aDone + delayed, 0);
  EXPECT_FLOAT_EQ(vb, 1.0f);
  EXPECT_FALSE(tb.IsActive());

  runner_.Value(a, 0.0f, 1.0f, 1.0f, [&](float v) { va = v; }).OnComplete([&] { ++aDone; });
  runner_.DelayedCall(a, 5.0f, [&] { ++delayed; });
  // With complete set, the value jumps to its end, on-complete runs, and the delayed call fires at
  // once although its five seconds haven't passed.
  EXPECT_EQ(runner_.Kill(a, /*complete=*/true), 2);
  EXPECT_FLOAT_EQ(va, 1.0f);
  EXPECT_EQ(aDone, 1);
  EXPECT_EQ(delayed, 1);
  EXPECT_EQ(runner_.CountOf(a), 0);
}

TEST_F(TweenRunnerTest, DestroyedOwnerGetsNoFurtherCallbacks) {
  GameObject* owner = GameObject::Create("owner");
  // Taken while the object is alive. The handle can still be used after the destruction below,
  // where the raw pointer would dangle.
  Handle<GameObject> handle = owner;
  int updates = 0, completes = 0, repeats = 0;
  runner_.Value(handle, 0.0f, 1.0f, 1.0f, [&](float) { ++updates; }).OnComplete([&] { ++completes; });
  // An interval of zero means one call per step, and -1 means no end, so only the owner's death
  // can stop it.
  runner_.Repeat(owner, 0.0f, -1, [&] { ++repeats; });
  Frames(3);
  EXPECT_EQ(updates, 3);
  DestroyImmediate(owner);
  Frames(120);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(runner_.activeCount(), 0);
  // Completing the tweens of a dead owner runs nothing either.
  runner_.DelayedCall(handle, 1.0f, [&] { ++completes; });
  runner_.Kill(handle, /*complete=*/true);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenRunnerTest, OwnerDestroyedDuringTheStep) {
  GameObject* owner = GameObject::Create("owner");
  int later = 0;
  // Both calls are due in the same step, and the destroying one was started first. The second must
  // notice that its owner died moments earlier; were it stepped first, the count would be 1.
  runner_.DelayedCall(nullptr, 0.0f, [owner] { DestroyImmediate(owner); });
  runner_.DelayedCall(owner, 0.0f, [&] { ++later; });
  // A setter that destroys its own owner: neither on-update nor on-complete follow.
  GameObject* self = GameObject::Create("self");
  // A duration of zero reaches the end on the first step, so setter, on-update and on-complete
  // would all fall in that one step.
  runner_.Value(self, 0.0f, 1.0f, 0.0f, [self](float) { DestroyImmediate(self); })
      .OnUpdate([&] { ++later; })
      .OnComplete([&] { ++later; });
  Frames(2);
  EXPECT_EQ(later, 0);
}

TEST_F(TweenRunnerTest, StaleHandleNeverControlsTheTweenThatReusedItsSlot) {
  // A single slot forces the next tween to reuse it.
  TweenRunner small(1);
  int oldCalls = 0, newCalls = 0;
  Tween old = small.DelayedCall(nullptr, 1.0f, [&] { ++oldCalls; });
  old.Kill();
  old.Kill();                     // killing a dead tween does nothing
  small.Advance(kFrame, kFrame);  // recycles the slot
  Tween fresh = small.DelayedCall(nullptr, 0.1f, [&] { ++newCalls; });
  EXPECT_EQ(small.capacity(), 1);  // same slot, new generation
  EXPECT_NE(old.id(), fresh.id());
  // Each of these would show if it reached the new tween: a pause or a long delay would keep it
  // from firing, and a completing kill would end it before the IsPlaying check.
  old.Pause();
  old.SetDelay(100.0f);
  old.Kill(/*complete=*/true);
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  for (int i = 0; i < 10; ++i) small.Advance(kFrame, kFrame);
  EXPECT_EQ(newCalls, 1);
  EXPECT_EQ(oldCalls, 0);
}

TEST_F(TweenRunnerTest, CallbacksMayKillTheirTweenAndStartNewOnes) {
  TweenRunner small(1);
  int chain = 0;
  // Declared before the tween exists so the setter can capture it by reference. The setter first
  // runs in Advance, when the handle has been assigned.
  Tween self;
  self = small.Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float) {
    self.Kill();
    // Reuses nothing yet: the killed slot is recycled after the step, so the pool grows.
    small.DelayedCall(nullptr, 0.0f, [&] { ++chain; });
  });
  LogCapture log;
  small.Advance(kFrame, kFrame);
  EXPECT_EQ(chain, 0);  // started during the step: runs on the next one
  EXPECT_TRUE(log.Contains("pool grows"));
  // One call, not two: the killed tween's setter doesn't run again to start another.
  small.Advance(kFrame, kFrame);
  EXPECT_EQ(chain, 1);
}

TEST_F(TweenRunnerTest, PoolGrowsPastItsCapacityWithALogLine) {
  TweenRunner small(2);
  LogCapture log;
  int fired = 0;
  for (int i = 0; i < 5; ++i) small.DelayedCall(nullptr, 0.0f, [&] { ++fired; });
  EXPECT_GE(small.capacity(), 5);
  EXPECT_TRUE(log.Contains("pool grows"));
  // All five fire, so growing the pool loses none of the tweens already waiting in it.
  small.Advance(kFrame, kFrame);
  EXPECT_EQ(fired, 5);
}

TEST_F(TweenRunnerTest, ThrowingCallbackKillsOnlyItsTween) {
  LogCapture log;
  int other = 0;
  // This would repeat forever, so only the exception can end it. The healthy tween is started
  // after it, and its three calls show that the rest of the step goes on.
  Tween bad = runner_.Repeat(nullptr, 0.0f, -1, [] { throw std::runtime_error("boom"); });
  runner_.Repeat(nullptr, 0.0f, 3, [&] { ++other; });
  Frames(5);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(other, 3);
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(TweenRunnerTest, CompletingFromOwnOnCompleteDoesNotRecurse) {
  GameObject* owner = GameObject::Create("owner");
  int completes = 0;
  // On-complete asks for the same completing kill that is running it. The tween must already count
  // as finished by then, or the two would call each other without end.
  runner_.DelayedCall(owner, 1.0f, [] {}).OnComplete([&] {
    ++completes;
    runner_.Kill(owner, /*complete=*/true);
  });
  runner_.Kill(owner, /*complete=*/true);
  EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace engine
