// The rubber band between a computer car's target speed and the player's car.
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "support/CarTestAccess.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

using game::CarAI;

// The cases below are worked out from these numbers, so changing one here shifts the expected
// speeds and band limits there.
game::CarAIBean Row() {
  game::CarAIBean r;
  r.m_waitingDistance = 30;
  r.m_nearPursuitDistance = 10;
  r.m_backPursuitDistance = 40;
  r.m_pursuitWidth = 3;
  r.m_idlingScale = 0.8f;
  r.m_sprintScale = 1.5f;
  r.m_speedScale = 1.1f;
  r.m_approachDistance = 4;
  r.m_approachSpeed = 2;
  r.m_radarCastDistance = 20;
  return r;
}

// `d` is the lead over the host in z, negative when behind, and `dx` is the sideways distance.
// `rpm` has no meaning when `drive` is false and is then not compared.
struct RuleCase {
  const char* name;
  float d, dx, hostZ, offset;
  bool drive;
  float rpm;  // host's 200 scaled
};

// Inside a band the scale moves in proportion to distance * 1.33 / band length. Three units ahead,
// with the first one free, gives 2 * 1.33 / 10 = 0.266 of the way to 0.8, so 200 becomes about
// 189.4. A `dx` of 5 exceeds the pursuit width of 3, so the same three units behind are measured
// against 40 instead of 10. The offset moves the waiting limit of 30: a lead of 25 waits at -10,
// while 31 still drives at 5.
TEST(SpeedRule, Bands) {
  const game::CarAIBean row = Row();
  const RuleCase cases[] = {
      {"level with the host: the host's speed", 0, 0, 100, 0, true, 200},
      {"the first unit ahead still counts as level", 1, 0, 100, 0, true, 200},
      {"ahead in the near band slows towards idling", 3, 0, 100, 0, true, 200 * (1 - 0.2f * 2 * 1.33f / 10)},
      {"far enough ahead runs at full idling", 10 / 1.33f + 1.01f, 0, 100, 0, true, 160},
      {"behind in the near band sprints", -3, 0, 100, 0, true, 200 * (1 + 0.5f * 3 * 1.33f / 10)},
      {"behind but off to the side: back band", -3, 5, 100, 0, true, 200 * (1 + 0.5f * 3 * 1.33f / 40)},
      {"far behind the back band: plain scale", -50, 0, 100, 0, true, 220},
      {"ahead outside the near band: plain scale", 20, 0, 100, 0, true, 220},
      {"past the pursuit limit: plain scale", 0, 0, 950, 0, true, 220},
      {"too far ahead waits", 31, 0, 100, 0, false, 0},
      {"a start behind the host waits earlier", 25, 0, 100, -10, false, 0},
      {"a start ahead of the host waits later", 31, 0, 100, 5, true, 220},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CarAI::SpeedOrder order = CarAI::SpeedRule(row, c.d, c.dx, c.hostZ, 900, c.offset, 200);
    EXPECT_EQ(order.drive, c.drive);
    if (c.drive) EXPECT_NEAR(order.maxRPM, c.rpm, 0.01f);
  }
}

class AiCarTest : public WheelsTest {
 protected:
  void SetUp() override {
    WheelsTest::SetUp();
    row = Row();
    runtime = MakeRuntime();
  }
  // The car keeps a pointer to the fixture's `row`, so the cars of a test share it and a later
  // change to it reaches them.
  CarAI* MakeAi(engine::Vector3 pos) {
    CarAI* ai = MakeCar<CarAI>(pos);
    ai->aiCfg = &row;
    ai->maxPursuitPos = 900;
    return ai;
  }
  // The car finds the player through the runtime, so a host has to be made here before
  // UpdateSpeedRule or Play can measure against it.
  game::CarHost* MakeHost(engine::Vector3 pos) {
    game::CarHost* host = MakeCar<game::CarHost>(pos, 4, true, true);
    runtime->host = host;
    runtime->hostTrans = host->transform();
    return host;
  }
  game::CarAIBean row;
  game::LevelRuntime* runtime = nullptr;
};

TEST_F(AiCarTest, TheSpeedRuleFollowsTheLiveHostAndRestsWithoutOne) {
  engine::Physics::SetGravity({0, 0, 0});
  game::CarHost* host = MakeHost({0, 1, 0});
  host->SetMaxRPM(180);
  host->SetWeaponAddRpm(20);  // the host's bonuses count
  CarAI* ai = MakeAi({0, 1, 0});
  ai->SetWeaponAddRpm(7);
  ai->UpdateSpeedRule();
  EXPECT_TRUE(ai->drive());
  EXPECT_FLOAT_EQ(game::CarTestAccess::_maxRPM(*ai), 200);
  EXPECT_FLOAT_EQ(ai->maxRPM(), 207) << "its own bonuses on top";

  // A lead of 50 is past the waiting limit of 30, so the car stops driving, but its stored speed
  // keeps the last value.
  ai->transform()->SetPosition({0, 1, 50});
  ai->UpdateSpeedRule();
  EXPECT_FALSE(ai->drive());
  EXPECT_FLOAT_EQ(game::CarTestAccess::_maxRPM(*ai), 200);

  engine::DestroyImmediate(host->gameObject());
  // Level with a live host the car would drive again, so a `drive` that stays false shows that the
  // rule changed nothing.
  ai->transform()->SetPosition({0, 1, 0});
  ai->UpdateSpeedRule();
  EXPECT_FALSE(ai->drive()) << "no host: everything stays as it was";
}

// Play stores the lead over the host only if the offset is still 0: 12 - 0 = 12 and -6 - 0 = -6,
// while the preset 4 survives. The different x positions keep the cars from overlapping.
TEST_F(AiCarTest, PlayMeasuresTheStartLead) {
  engine::Physics::SetGravity({0, 0, 0});
  MakeHost({0, 1, 0});
  CarAI* ahead = MakeAi({3, 1, 12});
  CarAI* behind = MakeAi({-3, 1, -6});
  CarAI* preset = MakeAi({6, 1, 12});
  preset->waitDistanceOffset = 4;
  for (CarAI* c : {ahead, behind, preset}) c->Play();
  EXPECT_FLOAT_EQ(ahead->waitDistanceOffset, 12);
  EXPECT_FLOAT_EQ(behind->waitDistanceOffset, -6);
  EXPECT_FLOAT_EQ(preset->waitDistanceOffset, 4);
}

}  // namespace
}  // namespace wheelstest
