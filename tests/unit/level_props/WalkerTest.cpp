// Walkers: looking ahead and turning, glancing touches, head-on strikes and the rag doll.
#include <cmath>

#include "game/level/walkers/MapPropsWalker.h"
#include "platform/anim/Animator.h"
#include "unit/level_props/PropsFixture.h"

namespace propstest {
namespace {

using engine::Vector3;

// Sets walkers among walls and cars and follows them from the search for a free way to the throw
// of the rag doll. StrikeFraction is checked as plain arithmetic; the other tests step the scene,
// with Enter as the call that wakes a walker. A grazing touch leaves walker and car as they were,
// whereas a head-on strike slows the car, raises onBeStriked and hands the body over to the
// skeleton. onBeStriked is shared by all walkers, so the tests that listen clear it before and
// after, as their lambdas refer to locals.
TEST(WalkerMathsTest, StrikeFractionIsHalfTheAlignment) {
  struct Case {
    Vector3 body, velocity;
    float expected;
  };
  // The fraction is half the absolute cosine between the velocity and the line joining the two
  // positions. In the last case (0, 10, 10) has length 14.14, so its share along z is 0.7071 and
  // the result is about 0.354.
  const Case cases[] = {
      {{0, 0, -5}, {0, 0, 10}, 0.5f},              // head on
      {{0, 0, -5}, {0, 0, -10}, 0.5f},             // backing into it counts the same
      {{-5, 0, 0}, {0, 0, 10}, 0.0f},              // passing alongside
      {{0, 0, -5}, {0, 10, 10}, 0.5f * 0.70711f},  // 45 degrees off
  };
  for (const Case& c : cases)
    EXPECT_NEAR(game::MapPropsWalker::StrikeFraction({0, 0, 0}, c.body, c.velocity), c.expected, 1e-4f);
}

TEST_F(PropsTest, WalkerTurnsInQuarterStepsUntilItsWayIsFree) {
  struct Case {
    bool leftWall;
    float expectedYaw;  // degrees, once walking
  };
  // A turn takes 90 degrees off the yaw: from 0 to 270 when only the front is blocked, and on to
  // 180 when the left wall blocks that way too.
  const Case cases[] = {{false, 270.0f}, {true, 180.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leftWall);
    ResetWorld();
    // Reseeding gives both cases the same random numbers, so only the left wall tells them apart.
    engine::Random::InitState(7);
    Box("front wall", {0, 1, 1.3f}, {4, 2, 0.6f});  // 1 unit ahead of its face
    if (c.leftWall) Box("left wall", {-1.3f, 1, -1}, {0.6f, 2, 3});
    Walker w = MakeWalker({0, 0, 0});
    w.walker->Enter();
    EXPECT_TRUE(w.walker->mMainCollider->isTrigger());
    EXPECT_NEAR(w.walker->mBoxCastSize.x, 0.35f, 1e-4f);
    EXPECT_NEAR(w.walker->mBoxCastSize.y, 1.9f, 1e-4f);

    int turns = 0;
    std::string last;
    for (int i = 0; i < 700 && w.walker->currentStateName() != "walk"; ++i) {
      Steps(1);
      // A turn lasts several steps, so it is counted only on the step where the state changes to
      // "turn"; last holds the state of the step before.
      if (w.walker->currentStateName() == "turn" && last != "turn") ++turns;
      last = w.walker->currentStateName();
    }
    ASSERT_EQ(w.walker->currentStateName(), "walk");
    EXPECT_EQ(turns, c.leftWall ? 2 : 1);
    EXPECT_NEAR(w.walker->transform()->eulerAngles().y, c.expectedYaw, 0.5f);
    EXPECT_TRUE(w.walker->isWalking());
    EXPECT_TRUE(w.animator->applyRootMotion);
    Seconds(3);  // the way stays free
    EXPECT_EQ(w.walker->currentStateName(), "walk");
  }
}

TEST_F(PropsTest, WalkerIdlesAndWalksWhenNothingIsAhead) {
  Walker w = MakeWalker({0, 0, 0});
  w.walker->Enter();
  Steps(1);
  EXPECT_EQ(w.walker->currentStateName(), "idle");
  EXPECT_FALSE(w.walker->isWalking());
  EXPECT_GE(w.walker->mNextCheckTickTime, 0.5f);
  EXPECT_LE(w.walker->mNextCheckTickTime, 2.5f);
  // The longest wait allowed above is 2.5 seconds, so 2.6 passes it whichever value was drawn.
  Seconds(2.6f);
  EXPECT_EQ(w.walker->currentStateName(), "walk");
}

TEST_F(PropsTest, GrazingCarLeavesTheWalkerWalkingAndKeepsItsSpeed) {
  Walker w = MakeWalker({2.35f, -0.4f, 0});
  w.walker->Enter();
  int strikes = 0;
  game::MapPropsWalker::onBeStriked.Clear();
  game::MapPropsWalker::onBeStriked.Add([&](game::MapPropsWalker*, engine::Collider*) { ++strikes; });
  // Drifting sideways into the walker's side while driving past it.
  const Vector3 velocity{1, 0, 6};
  TestCar* car = MakeCar({1.03f, 0.5f, 0}, velocity);
  Seconds(0.3f);
  EXPECT_TRUE(w.walker->isRunning());
  EXPECT_FALSE(w.skeleton->activeSelf());
  EXPECT_EQ(strikes, 0);
  // The whole vector is compared, so a sideways push would show up as well as a loss of speed.
  EXPECT_NEAR((car->velocity() - velocity).magnitude(), 0.0f, 1e-3f);
  game::MapPropsWalker::onBeStriked.Clear();
}

TEST_F(PropsTest, HeadOnCarLosesHalfItsSpeedAndThrowsTheRagDoll) {
  // The walker's origin at the car's height, so the strike is exactly head on.
  Walker w = MakeWalker({0, 0.5f, 0});
  engine::GameObject* warning = engine::GameObject::Create("warning", w.walker->transform());
  w.walker->mWarning = warning->transform();
  engine::Handle<engine::GameObject> warningHandle = warning;
  w.walker->Enter();
  game::MapPropsWalker* struck = nullptr;
  game::MapPropsWalker::onBeStriked.Clear();
  game::MapPropsWalker::onBeStriked.Add(
      [&](game::MapPropsWalker* walker, engine::Collider*) { struck = walker; });

  TestCar* car = MakeCar({0, 0.5f, -5}, {0, 0, 10}, true, /*mass=*/1200);
  // The loop ends on the step of the strike, so the velocities below are read before the flight
  // can alter them.
  for (int i = 0; i < 100 && w.walker->isRunning(); ++i) Steps(1);
  ASSERT_FALSE(w.walker->isRunning());
  EXPECT_EQ(struck, w.walker);
  // Head on, the strike fraction is 0.5, and the car loses that share of its speed: 10 becomes 5.
  EXPECT_NEAR(car->velocity().z, 5.0f, 1e-3f);

  // Throw = v * (0.5 * 1200 / 60) = 100 along z; each bone gets it times half its height.
  EXPECT_TRUE(w.skeleton->activeSelf());
  // With the throw of 100, the pelvis leaves at 75 and the head at 105, so the higher bone flies
  // faster.
  EXPECT_NEAR(w.pelvis->velocity().z, 100 * 0.5f * 1.5f, 0.05f);
  EXPECT_NEAR(w.head->velocity().z, 100 * 0.5f * 2.1f, 0.05f);
  EXPECT_FALSE(w.walker->enabled());
  EXPECT_FALSE(w.walker->mMainCollider->enabled());
  EXPECT_FALSE(w.animator->enabled());
  // The warning is destroyed with the strike, but its handle is read only after one more step,
  // when the removal has taken effect.
  Steps(1);
  EXPECT_FALSE(warningHandle);

  // The flying pelvis now decides when the walker is removed.
  Seconds(0.5f);
  // The walker's own object no longer says where the body is, so localZ has to follow the pelvis.
  EXPECT_NEAR(w.walker->localZ(), w.pelvis->transform()->position().z, 1e-4f);
  EXPECT_GT(w.walker->localZ(), 10.0f);
  game::MapPropsWalker::onBeStriked.Clear();
}

TEST_F(PropsTest, AsleepWalkerIgnoresCars) {
  Walker w = MakeWalker({0, 0.5f, 0});
  // Enter is not called, so the test sets the collider and its trigger flag by hand. Being asleep
  // is then what keeps the strike away, not a collider that was never set up.
  w.walker->mMainCollider = w.walker->GetComponent<engine::BoxCollider>();
  w.walker->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  TestCar* car = MakeCar({0, 0.5f, -5}, {0, 0, 10});
  Seconds(1);
  EXPECT_FALSE(w.skeleton->activeSelf());
  EXPECT_NEAR(car->velocity().z, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(w.walker->localZ(), 0.0f);
}

}  // namespace
}  // namespace propstest
