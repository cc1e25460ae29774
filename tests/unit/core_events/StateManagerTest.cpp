/*
 * Drives a state machine through named states and checks when their handlers run. NextState with a
 * name normally stores a request, and the next Update carries it out, calling exit and enter but
 * no update for that call. A request for "None" is the exception and ends the current state at
 * once. The fixture's two states append to one shared journal, so handler order can be compared as
 * plain text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/StateManager.h"
#include "platform/core/Log.h"

namespace game {
namespace {

class StateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"idle", "walk"}) {
      std::string n = name;
      // The handlers outlive the loop pass, so n is captured by value. Capturing this lets them
      // reach the journal.
      machine.Add(
          n, [this, n](State&) { journal.push_back("enter " + n); },
          [this, n](State&) { journal.push_back("update " + n); },
          [this, n](State&) { journal.push_back("exit " + n); });
    }
  }
  StateManager machine;
  std::vector<std::string> journal;
};

TEST_F(StateManagerTest, ChangeHappensAtNextUpdateWithoutRunningUpdate) {
  machine.NextState("idle");
  EXPECT_EQ(machine.CurState(), nullptr);
  machine.Update(0.1f);
  ASSERT_NE(machine.CurState(), nullptr);
  State& idle = *machine.CurState();
  EXPECT_EQ(idle.Name, "idle");
  EXPECT_EQ(idle.LastState, "None");
  EXPECT_EQ(idle.owner, &machine);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter idle"}));
  // Counting starts here, after the entering call: its 0.1 is left out, so TickTime is 0.25 + 0.5
  // = 0.75, LoopTimes is 2 and DeltaTime holds the last step.
  machine.Update(0.25f);
  machine.Update(0.5f);
  EXPECT_FLOAT_EQ(idle.TickTime, 0.75f);
  EXPECT_FLOAT_EQ(idle.DeltaTime, 0.5f);
  EXPECT_EQ(idle.LoopTimes, 2);

  machine.NextState("walk");
  machine.Update(0.1f);
  State& walk = *machine.CurState();
  EXPECT_EQ(walk.LastState, "idle");
  EXPECT_EQ(walk.TickTime, 0.0f);
  EXPECT_EQ(walk.LoopTimes, 0);
  EXPECT_EQ(journal.back(), "enter walk");
  EXPECT_EQ(journal[journal.size() - 2], "exit idle");
}

TEST_F(StateManagerTest, ReEnteringResetsCounters) {
  machine.NextState("idle");
  machine.Update(0);
  // Raises idle's counters above zero first, so the zeros below show a reset on re-entry.
  machine.Update(1);
  machine.NextState("walk");
  machine.Update(0);
  machine.NextState("idle");
  machine.Update(0);
  EXPECT_EQ(machine.CurState()->TickTime, 0.0f);
  EXPECT_EQ(machine.CurState()->LoopTimes, 0);
  EXPECT_EQ(machine.CurState()->LastState, "walk");
}

TEST_F(StateManagerTest, RequestingCurrentNameCancelsPendingRequest) {
  machine.NextState("idle");
  machine.Update(0);
  machine.NextState("walk");
  machine.NextState("idle");
  // Without an argument NextState reads the pending request, and "None" means there is none. The
  // next Update is therefore an ordinary one for idle.
  EXPECT_EQ(machine.NextState(), "None");
  machine.Update(0);
  EXPECT_EQ(machine.CurState()->Name, "idle");
  EXPECT_EQ(journal, (std::vector<std::string>{"enter idle", "update idle"}));
}

TEST_F(StateManagerTest, RequestingNoneExitsAtOnce) {
  machine.NextState("idle");
  machine.Update(0);
  machine.NextState("None");
  EXPECT_EQ(machine.CurState(), nullptr);
  EXPECT_EQ(journal.back(), "exit idle");
  machine.Update(0);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(StateManagerTest, RequestFromInsideHandlersWaitsForNextUpdate) {
  // The enter handler asks for walk while the change to jump is still under way. The request must
  // survive that change and wait for the following Update.
  auto* jump = machine.Add(
      "jump", [this](State&) { machine.NextState("walk"); }, [](State&) {}, nullptr);
  ASSERT_NE(jump, nullptr);
  machine.NextState("jump");
  machine.Update(0);
  EXPECT_EQ(machine.CurState()->Name, "jump");
  EXPECT_EQ(machine.NextState(), "walk");
  machine.Update(0);
  EXPECT_EQ(machine.CurState()->Name, "walk");

  // Replaces the handler on the live state. The first Update below only records the request for
  // idle, the second acts on it.
  machine.CurState()->OnUpdate = [this](State&) { machine.NextState("idle"); };
  machine.Update(0);
  EXPECT_EQ(machine.CurState()->Name, "walk");
  machine.Update(0);
  EXPECT_EQ(machine.CurState()->Name, "idle");
}

TEST_F(StateManagerTest, UnknownNameAndDoubleRegistrationAreLoggedAndHarmless) {
  engine::LogCapture cap;
  machine.NextState("idle");
  machine.Update(0);
  machine.NextState("fly");
  machine.Update(0);
  EXPECT_EQ(machine.CurState()->Name, "idle");
  EXPECT_EQ(machine.NextState(), "None");
  EXPECT_TRUE(cap.Contains("fly"));

  int calls = 0;
  EXPECT_EQ(machine.Add(
                "idle", [&](State&) { ++calls; }, nullptr, nullptr),
            nullptr);
  EXPECT_TRUE(cap.Contains("idle"));
  // Idle has to be left and entered again, because asking for the current name would only cancel a
  // request.
  machine.NextState("walk");
  machine.Update(0);
  machine.NextState("idle");
  machine.Update(0);
  EXPECT_EQ(calls, 0);  // the first registration is still the one that runs
  EXPECT_EQ(journal.back(), "enter idle");
}

// A subclass overriding the virtual operations is driven the same way.
struct CountingState : State {
  int enters = 0;
  void Enter() override {
    State::Enter();
    ++enters;
  }
};

TEST_F(StateManagerTest, SubclassStatesAndClear) {
  auto custom = std::make_shared<CountingState>();
  machine.Add("custom", custom);
  // Add writes the registered name into the object it is given.
  EXPECT_EQ(custom->Name, "custom");
  machine.NextState("custom");
  machine.Update(0);
  EXPECT_EQ(custom->enters, 1);
  machine.Clear();
  EXPECT_EQ(machine.CurState(), nullptr);
  EXPECT_EQ(journal.size(), 0u);  // Clear does not call Exit
}

}  // namespace
}  // namespace game
