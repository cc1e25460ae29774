// The player's car shoving computer cars.
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "support/CarTestAccess.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

using engine::Vector3;
using game::CarHost;

// One row of input and expected output for BeginShove. The out-of-control time has no field
// because the test works it out from `relative`.
struct ShoveCase {
  const char* name;
  Vector3 relative, local, otherVelocity;
  Vector3 expectedVelocity;
  float targetXDelta;
  bool sound, effect;
};

// The other car loses half of `relative`: (1, 0, 1) turns (0, 0, 10) into (-0.5, 0, 9.5). In the
// side hit the sideways change stops at 1 instead of 3, and in the capped row the z change stops
// at 8 instead of 20. A hit from straight ahead or behind leaves x alone.
TEST(HostShove, FirstContact) {
  const ShoveCase cases[] = {
      {"a light touch only knocks it out of control",
       {1, 0, 1},
       {2, 0, 0},
       {0, 0, 10},
       {-0.5f, 0, 9.5f},
       0,
       false,
       false},
      {"a medium hit shows the crash", {2, 0, 2}, {2, 0, 0}, {0, 0, 10}, {-1, 0, 9}, 0, false, true},
      {"a hard hit from the side", {6, 0, 2}, {2, 0, 0}, {0, 0, 10}, {-1, 0, 9}, 0.2f, true, true},
      {"straight ahead: pushed forward, not sideways",
       {6, 0, -4},
       {0.2f, 0, 3},
       {0, 0, 10},
       {0, 0, 12.3f},
       0,
       true,
       true},
      {"straight behind: no forward kick", {0, 0, -6}, {-0.1f, 0, -3}, {0, 0, 10}, {0, 0, 13}, 0, true, true},
      {"shoves are capped", {40, 0, 40}, {2, 0, 0}, {-9.5f, 1, 10}, {-10, 1, 2}, 0.2f, true, true},
  };
  for (const ShoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CarHost::Shove s = CarHost::BeginShove(c.relative, c.local, c.otherVelocity);
    EXPECT_NEAR((s.otherVelocity - c.expectedVelocity).magnitude(), 0, 1e-4f)
        << s.otherVelocity.x << " " << s.otherVelocity.y << " " << s.otherVelocity.z;
    // BeginShove does not limit this time: the capped row expects 0.02 * 3200 = 64. The ram test
    // below finds 0.4 on the car where the formula gives 1.28, so the limit is applied later.
    EXPECT_FLOAT_EQ(s.outOfControlTime, 0.02f * c.relative.sqrMagnitude());
    EXPECT_NEAR(s.targetXDelta, c.targetXDelta, 1e-6f);
    EXPECT_EQ(s.sound, c.sound);
    EXPECT_EQ(s.effect, c.effect);
  }
}

// StayPush speeds the other car up only when it is ahead and nearly in line: a local x of 2 or a
// local z of -3 changes nothing. The gain is 0.1 at speed 10 and 0.2 at speed 50.
TEST(HostShove, LastingContactAndBounce) {
  EXPECT_FLOAT_EQ(CarHost::StayPush({0.2f, 0, 3}, {0, 0, 10}).z, 10.1f);
  EXPECT_FLOAT_EQ(CarHost::StayPush({0.2f, 0, 3}, {0, 0, 50}).z, 50.2f);
  EXPECT_FLOAT_EQ(CarHost::StayPush({2, 0, 3}, {0, 0, 10}).z, 10);
  EXPECT_FLOAT_EQ(CarHost::StayPush({0.2f, 0, -3}, {0, 0, 10}).z, 10);

  // An upward speed of 3 that was 1 before the contact is cut to a fifth, 0.6. It is kept when
  // both flags are set, when the car was already rising faster, or when it is falling.
  EXPECT_FLOAT_EQ(CarHost::DampedBounceY(3, 1, false, false), 0.6f) << "lifted by the contact";
  EXPECT_FLOAT_EQ(CarHost::DampedBounceY(3, 1, true, false), 0.6f);
  EXPECT_FLOAT_EQ(CarHost::DampedBounceY(3, 1, true, true), 3) << "both in the air";
  EXPECT_FLOAT_EQ(CarHost::DampedBounceY(0.5f, 1, false, false), 0.5f) << "already rising before";
  EXPECT_FLOAT_EQ(CarHost::DampedBounceY(-2, -3, false, false), -2);
}

class RamTest : public WheelsTest {
 protected:
  void SetUp() override {
    WheelsTest::SetUp();
    // The counter is static, so it outlives a single test and has to start again from zero here.
    crashEffects = 0;
    engine::Resources::RegisterTemplate(CarHost::kCrashEffect, [](engine::Transform* parent) {
      ++crashEffects;
      return engine::GameObject::Create("fx crash", parent);
    });
  }
  static int CrashEffects() { return crashEffects; }
  static inline int crashEffects = 0;
};

TEST_F(RamTest, TheHostRamsAComputerCarOutOfControl) {
  engine::Physics::SetGravity({0, 0, 0});
  // The host comes from the left at 8 units per second; the computer car drives alongside.
  CarHost* host = MakeCar<CarHost>({-2.5f, 1, 0}, 4, false, true);
  game::CarAI* ai = MakeCar<game::CarAI>({0, 1, 0}, 4, false);
  host->rigbody()->SetVelocity({8, 0, 10});
  ai->rigbody()->SetVelocity({0, 0, 10});
  float hostTargetX = host->targetX();
  bool hit = false;
  // Stopping at the first step in the new state lets the checks below read the speeds and the
  // timer before later steps change them.
  for (int i = 0; i < 30 && !hit; ++i) {
    Steps(1);
    hit = ai->state() == game::CarState::OutOfControl;
  }
  ASSERT_TRUE(hit);
  // s = 64: the longest spell, a shove away from the host, and the host's target moves back off it.
  EXPECT_FLOAT_EQ(game::CarTestAccess::outOfControlTime(*ai), 0.4f);
  EXPECT_GT(ai->velocity().x, 0.5f);
  EXPECT_NEAR(ai->velocity().z, 10, 0.5f);
  EXPECT_NEAR(host->targetX(), hostTargetX - 0.2f, 1e-4f);
  EXPECT_EQ(CrashEffects(), 1);
}

TEST_F(RamTest, ComputerCarsKnockEachOtherOutOfControl) {
  engine::Physics::SetGravity({0, 0, 0});
  game::CarAI* left = MakeCar<game::CarAI>({-2.5f, 1, 0}, 4, false);
  game::CarAI* right = MakeCar<game::CarAI>({0, 1, 0}, 4, false);
  left->rigbody()->SetVelocity({8, 0, 10});
  right->rigbody()->SetVelocity({0, 0, 10});
  bool hit = false;
  for (int i = 0; i < 30 && !hit; ++i) {
    Steps(1);
    hit = left->state() == game::CarState::OutOfControl;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(right->state(), game::CarState::OutOfControl) << "each pushes the other";
  // Each steering target moves away from the other car.
  EXPECT_NEAR(left->targetX(), -0.2f, 1e-4f);
  EXPECT_NEAR(right->targetX(), 0.2f, 1e-4f);
  EXPECT_EQ(CrashEffects(), 2) << "one from each side";
}

}  // namespace
}  // namespace wheelstest
