// Built cars on a road: a computer car behind the player's car catches up on the rubber band and then
// keeps close to it; one far ahead waits.
#include <algorithm>

#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "support/CarTestAccess.h"
#include "support/TestCar.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

class PursuitTest : public WheelsTest {
 protected:
  void SetUp() override {
    WheelsTest::SetUp();
    runtime = MakeRuntime();
    testcar::MakeTestRoad(3000);
    row.m_waitingDistance = 60;
    row.m_nearPursuitDistance = 10;
    row.m_backPursuitDistance = 60;
    row.m_pursuitWidth = 6;
    row.m_idlingScale = 0.8f;
    row.m_sprintScale = 1.5f;
    row.m_speedScale = 1;
  }
  game::CarAI* MakeAi(engine::Vector3 pos) {
    auto* ai = testcar::MakeTestCar<game::CarAI>(aiRows, {.position = pos, .init = false});
    ai->aiCfg = &row;
    ai->Init();
    return ai;
  }
  game::LevelRuntime* runtime = nullptr;
  testcar::TestCarRows hostRows, aiRows;
  game::CarAIBean row;
};

TEST_F(PursuitTest, AComputerCarBehindCatchesUpAndKeepsClose) {
  auto* host = testcar::MakeTestCar<game::CarHost>(hostRows, {.position = {-2, 0.6f, 0}});
  runtime->host = host;
  runtime->hostTrans = host->transform();
  game::CarAI* ai = MakeAi({2, 0.6f, -40});
  // The content cars' air drag: a car over its target speed coasts back down on it.
  for (game::Car* car : {static_cast<game::Car*>(host), static_cast<game::Car*>(ai)})
    car->GetComponent<engine::Rigidbody>()->SetDrag(0.05f);
  host->Play();
  ai->Play();
  ASSERT_FLOAT_EQ(ai->waitDistanceOffset, -40);
  ai->waitDistanceOffset = 0;
  Seconds(1);
  EXPECT_GT(game::CarTestAccess::_maxRPM(*ai), host->maxRPM() * 1.3f) << "far behind it sprints";
  auto gap = [&] { return ai->transform()->position().z - host->transform()->position().z; };
  Seconds(15);
  EXPECT_GT(gap(), -10) << "caught up";
  float widest = std::abs(gap());
  for (int i = 0; i < 10; ++i) {
    Seconds(1);
    widest = std::max(widest, std::abs(gap()));
  }
  EXPECT_LT(widest, 10) << "and keeps close instead of running away";
  EXPECT_GT(host->velocity().z, 15);
}

TEST_F(PursuitTest, AComputerCarFarAheadWaits) {
  auto* host = testcar::MakeTestCar<game::CarHost>(hostRows, {.position = {-2, 0.6f, 0}});
  runtime->host = host;
  runtime->hostTrans = host->transform();
  game::CarAI* ai = MakeAi({2, 0.6f, 100});
  ai->waitDistanceOffset = 5;  // set by its creator
  ai->Play();
  Seconds(3);
  EXPECT_FALSE(ai->drive());
  EXPECT_LT(ai->velocity().z, 1);
  EXPECT_NEAR(ai->transform()->position().z, 100, 2);
}

}  // namespace
}  // namespace wheelstest

namespace wheelstest {
namespace {

TEST_F(PursuitTest, AComputerCarSwervesAroundCratesAhead) {
  row.m_radarCastDistance = 25;
  row.m_hideLayer = {"Obstacle"};
  row.m_waitingDistance = 1000;
  auto* host = testcar::MakeTestCar<game::CarHost>(hostRows, {.position = {-4, 0.6f, -5}});
  runtime->host = host;
  runtime->hostTrans = host->transform();
  // Crates across the middle of the road, 60 units ahead; room on both sides, more on the right.
  Box("crates", {-0.5f, 1, 60}, {3, 2, 1}, game::Layers::Obstacle);
  game::CarAI* ai = MakeAi({0, 0.6f, 0});
  host->Play();
  ai->Play();
  bool turned = false;
  float minGap = 1e9f;
  for (int i = 0; i < 400 && ai->transform()->position().z < 70; ++i) {
    Steps(1);
    turned = turned || ai->state() == game::CarState::Turning;
    const engine::Vector3 p = ai->transform()->position();
    if (p.z > 57 && p.z < 63) minGap = std::min(minGap, p.x - 1.0f);
  }
  EXPECT_TRUE(turned);
  EXPECT_GT(ai->transform()->position().z, 62) << "it got past";
  EXPECT_GT(minGap, 0.9f) << "passing on the right, clear of the crates: " << minGap;
}

}  // namespace
}  // namespace wheelstest
