/*
 * Runs whole engine frames with chosen time steps and compares what callbacks and hooks wrote to
 * the fixture's journal with the expected order. It covers the order of phases, the order of
 * callbacks within one phase, and how time scale, pause and the hitch cap turn real time into game
 * time and fixed steps. The ids of registered callbacks are gathered in the fixture, which removes
 * them before it resets the engine.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Log.h"

using namespace engine;
using coretest::kFrame;
using coretest::Recorder;
using Journal = std::vector<std::string>;

namespace {

class FrameLoop : public coretest::EngineTest {
 protected:
  void TearDown() override {
    // The callbacks capture the fixture or locals of a test, so none may stay registered once the
    // test is over.
    for (int id : ids) Engine::RemoveFrameCallback(id);
    coretest::EngineTest::TearDown();
  }
  int Add(FramePhase phase, int order, std::string label) {
    // The label is captured by value because the callback runs long after this call has returned.
    int id = Engine::AddFrameCallback(phase, order, [this, label](float) { j.push_back(label); });
    ids.push_back(id);
    return id;
  }
  std::vector<int> ids;
};

TEST_F(FrameLoop, PhasesRunInOrderWithFixedStepsFromAccumulatedTime) {
  // Registered in exactly the reverse of the frame order, so the journal can only match if the
  // phase decides and not the registration.
  Add(FramePhase::Render, 0, "Render");
  Add(FramePhase::Scheduler, 0, "Scheduler");
  Add(FramePhase::ContactDispatch, 0, "Contacts");
  Add(FramePhase::PhysicsStep, 0, "Physics");
  Add(FramePhase::Input, 0, "Input");
  GameObject::Create("a")->AddComponent<Recorder>(&j, "a");
  Take();

  Engine::RunFrame(0.05f);  // 2 steps of 0.02, 0.01 carried over
  EXPECT_EQ((Journal{"Input", "a.Start", "a.FixedUpdate", "Physics", "Contacts", "a.FixedUpdate", "Physics",
                     "Contacts", "a.Update", "Scheduler", "a.LateUpdate", "Render"}),
            Take());
  Engine::RunFrame(0.05f);  // 0.06 accumulated: 3 steps
  // This reads the journal in place, so the Take below has to empty it before the next frame is
  // compared.
  EXPECT_EQ(3, std::count(j.begin(), j.end(), "Physics"));
  Take();
  Engine::RunFrame(0.005f);  // 0.005 accumulated: none
  EXPECT_EQ((Journal{"Input", "a.Update", "Scheduler", "a.LateUpdate", "Render"}), Take());
}

TEST_F(FrameLoop, CallbacksRunByOrderThenRegistrationAndCanChangeDuringAWalk) {
  Add(FramePhase::Scheduler, 10, "ten");
  Add(FramePhase::Scheduler, -5, "minus5");
  Add(FramePhase::Scheduler, 10, "ten-b");
  // Declared ahead of the lambda, which captures it by reference: the id is known only after
  // registration but is needed when the callback runs.
  int selfId = 0;
  selfId = Engine::AddFrameCallback(FramePhase::Scheduler, 0, [&](float) {
    j.push_back("once");
    Engine::RemoveFrameCallback(selfId);
    // Order -100 lies before the point the walk has reached, so the new callback first runs in the
    // next frame, ahead of "minus5".
    ids.push_back(
        Engine::AddFrameCallback(FramePhase::Scheduler, -100, [&](float) { j.push_back("added"); }));
  });
  Engine::RunFrame(kFrame);
  EXPECT_EQ((Journal{"minus5", "once", "ten", "ten-b"}), Take());
  Engine::RunFrame(kFrame);
  EXPECT_EQ((Journal{"added", "minus5", "ten", "ten-b"}), Take());
  EXPECT_FALSE(Engine::RemoveFrameCallback(selfId));
}

TEST_F(FrameLoop, TimeFollowsScaleAndCap) {
  int fixedSteps = 0;
  float fixedDt = -1.0f;
  bool inFixed = false;
  ids.push_back(Engine::AddFrameCallback(FramePhase::PhysicsStep, 0, [&](float dt) {
    ++fixedSteps;
    fixedDt = Time::deltaTime();
    inFixed = Time::inFixedTimeStep();
  }));

  for (int i = 0; i < 60; ++i) Engine::RunFrame(kFrame);
  EXPECT_EQ(60, Time::frameCount());
  EXPECT_NEAR(1.0f, Time::time(), 1e-4f);
  // 60 frames of 1/60 make 1 second, which holds 50 steps of 0.02. Inside a step deltaTime is the
  // fixed step; after the frame it is the frame time again.
  EXPECT_EQ(50, fixedSteps);
  EXPECT_FLOAT_EQ(0.02f, fixedDt);
  EXPECT_TRUE(inFixed);
  EXPECT_FALSE(Time::inFixedTimeStep());
  EXPECT_FLOAT_EQ(kFrame, Time::deltaTime());

  // Half speed: half the fixed steps over the same real time.
  fixedSteps = 0;
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) Engine::RunFrame(kFrame);
  EXPECT_EQ(25, fixedSteps);
  EXPECT_FLOAT_EQ(kFrame * 0.5f, Time::deltaTime());
  EXPECT_NEAR(1.5f, Time::time(), 1e-4f);
  EXPECT_NEAR(2.0f, Time::unscaledTime(), 1e-4f);

  // Paused: no fixed steps, game time stands still, unscaled time runs on.
  fixedSteps = 0;
  Time::SetTimeScale(0.0f);
  const float before = Time::time();
  for (int i = 0; i < 30; ++i) Engine::RunFrame(kFrame);
  EXPECT_EQ(0, fixedSteps);
  EXPECT_EQ(0.0f, Time::deltaTime());
  EXPECT_EQ(before, Time::time());
  EXPECT_FLOAT_EQ(kFrame, Time::unscaledDeltaTime());
  EXPECT_NEAR(2.5f, Time::realtimeSinceStartup(), 1e-4f);

  // A long hitch is capped before scaling; the unscaled value is kept.
  Time::SetTimeScale(1.0f);
  fixedSteps = 0;
  Engine::RunFrame(2.0f);
  EXPECT_NEAR(0.3333f, Time::deltaTime(), 1e-4f);
  EXPECT_FLOAT_EQ(2.0f, Time::unscaledDeltaTime());
  // 0.3333 / 0.02 is 16.67, so 16 whole steps run; uncapped, 2 seconds would have given 100.
  EXPECT_EQ(16, fixedSteps);

  LogCapture cap;
  Time::SetTimeScale(-1.0f);
  // A negative scale is stored as 0 and reported as one error.
  EXPECT_EQ(0.0f, Time::timeScale());
  EXPECT_EQ(1u, cap.Errors().size());

  Engine::Reset();
  EXPECT_EQ(0, Time::frameCount());
  EXPECT_EQ(0.0f, Time::time());
  EXPECT_EQ(1.0f, Time::timeScale());
}

}  // namespace
