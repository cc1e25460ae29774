// Turning into the robot by energy, the energy drain and the way back.
#include <algorithm>
#include <cmath>

#include "CarFixture.h"
#include "game/core/EventID.h"
#include "game/vehicles/CarHost.h"
#include "support/CarTestAccess.h"

namespace cartest {
namespace {

using game::Car;

// Checks how a car changes between its car and robot form, by energy or by direct call, and what
// follows from the form: drain, tilt limits, animator values, events and sound. The fixture lays a
// road and hands out a car that is already playing. Tests change the shared rows first, since the
// car is built from them, then trigger the change and step frames before reading the result. Some
// effects are checked right after the call and others only after a few frames, so the place of
// each Run matters.
class CarRobotTest : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    testcar::MakeTestRoad();
  }
  template <class C = Car>
  C* RobotCar() {
    C* car = testcar::MakeTestCar<C>(rows, {.position = {0, 0.6f, 0}, .robot = true});
    car->Play();
    return car;
  }
};

TEST_F(CarRobotTest, NoTransformEnergyMeansTheCarNeverTransforms) {
  // Zero and a negative value must both disable the change; the 50 energy passed in ends up as 0.
  for (int energy : {0, -5}) {
    rows.attribute.m_transformEnergy = energy;
    Car* car = RobotCar();
    car->SetEnergy(50);
    EXPECT_FALSE(car->isRobot()) << energy;
    EXPECT_FLOAT_EQ(car->energy(), 0);
  }
}

TEST_F(CarRobotTest, FullEnergyIsClampedAndTransformsOnce) {
  auto* host = RobotCar<game::CarHost>();
  EventCounter events({game::EventID::HostStartTransfotmToRobot, game::EventID::HostEndTransfotmToRobot});
  host->SetEnergy(150);
  EXPECT_FLOAT_EQ(host->energy(), 100);
  EXPECT_TRUE(host->isRobot());
  // The car body is hidden within the SetEnergy call, while the robot body is checked only after
  // the effect has ended.
  EXPECT_FALSE(host->carTruck()->gameObject()->activeSelf());
  host->SetEnergy(100);  // already a robot
  EXPECT_EQ(events.Count(game::EventID::HostStartTransfotmToRobot), 1);
  Run(2);  // the effect without clips ends at once
  EXPECT_TRUE(host->robotTruck()->gameObject()->activeSelf());
  EXPECT_FALSE(game::CarTestAccess::bianshenFadeObj(*host)->activeSelf());
  EXPECT_EQ(events.Count(game::EventID::HostEndTransfotmToRobot), 1);
}

TEST_F(CarRobotTest, TheDrainEmptiesOverRobotTimeOfDrivingAndOnlyStandingPausesIt) {
  Car* car = RobotCar();
  car->SetEnergy(100);
  Run(1);
  const float start = car->energy();
  RunSeconds(1);
  // The tolerance of 1.5 equals 0.075 s of drain, a little under four frames.
  EXPECT_NEAR(car->energy(), start - 20, 1.5f);  // 100 energy over 5 s
  car->SetDrive(false);
  const float paused = car->energy();
  RunSeconds(1);
  EXPECT_FLOAT_EQ(car->energy(), paused);
  car->SetDrive(true);
  car->SetIdlingDrive(true);  // coasting does not pause it
  RunSeconds(1);
  EXPECT_NEAR(car->energy(), paused - 20, 1.5f);
  // About 60 energy is left here, which lasts 3 s at 20 per second, so 3.5 s is enough to run it
  // out.
  RunSeconds(3.5f);
  EXPECT_FLOAT_EQ(car->energy(), 0);
  EXPECT_FALSE(car->isRobot());
  Run(3);
  EXPECT_TRUE(car->carTruck()->gameObject()->activeSelf());
  EXPECT_FALSE(car->robotTruck()->gameObject()->activeSelf());
}

TEST_F(CarRobotTest, StopEndsTheDrain) {
  Car* car = RobotCar();
  car->SetEnergy(100);
  Run(5);
  // Unlike SetDrive(false), which only pauses the drain, Stop ends it: driving again after Play
  // costs no energy and the robot form stays.
  car->Stop(true);
  car->Play();
  const float e = car->energy();
  RunSeconds(1);
  EXPECT_FLOAT_EQ(car->energy(), e);
  EXPECT_TRUE(car->isRobot());
}

TEST_F(CarRobotTest, ADirectTransformWithoutEnergyStaysARobotWithoutDrain) {
  Car* car = RobotCar();
  car->TransformToRobotDirect();
  EXPECT_TRUE(car->isRobot());
  EXPECT_TRUE(car->robotTruck()->gameObject()->activeSelf());
  EXPECT_EQ(car->rigbody()->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  // Longer than the 5 s a full charge lasts, so a running drain would have ended the robot form by
  // now.
  RunSeconds(6);
  EXPECT_TRUE(car->isRobot());
}

TEST_F(CarRobotTest, TheRobotStaysNearlyUprightAndItsAnimationFollowsTheDrive) {
  Car* car = RobotCar();
  car->TransformToRobotDirect();
  // Both tilts start at twice the robot's limit of 20 degrees, and a single step has to bring them
  // back.
  car->transform()->SetRotation(engine::Quaternion::Euler(40, 0, -40));
  Run(1);
  const engine::Vector3 e = car->transform()->eulerAngles();
  const auto signed180 = [](float a) { return a > 180 ? a - 360 : a; };
  EXPECT_LE(std::fabs(signed180(e.x)), 20.5f);
  EXPECT_LE(std::fabs(signed180(e.z)), 20.5f);
  EXPECT_TRUE(car->robotAnimator()->GetBool("Run"));
  RunSeconds(1);
  EXPECT_NEAR(car->robotAniSpeedValue(), 0.3f, 0.02f);
}

TEST_F(CarRobotTest, TransformingWhileStandingUsesTheIdleVariants) {
  Car* car = testcar::MakeTestCar(rows, {.position = {0, 0.6f, 0}, .robot = true});  // not playing
  auto* fade = game::CarTestAccess::bianshenFadeObj(*car)->GetComponent<engine::Animator>();
  car->TransformToRobot(true);
  EXPECT_TRUE(fade->GetCurrentAnimatorStateInfo(0).IsName("bianshen_idle"));
  Run(2);
  EXPECT_TRUE(car->robotAnimator()->GetCurrentAnimatorStateInfo(0).IsName("bianshen_in_idle"));
  EXPECT_FALSE(car->robotAnimator()->GetBool("Run"));
}

TEST_F(CarRobotTest, TheRobotLeansWithTheSteeringRollOfTheCarBody) {
  struct Case {
    float yawSensitivity, targetX;
  };
  // A plain turn leans a little; a very sensitive body leans past the clamp.
  for (const Case c : {Case{1, 5}, Case{1, -5}, Case{100, 5}, Case{100, -5}}) {
    SCOPED_TRACE(testing::Message() << c.yawSensitivity << " " << c.targetX);
    // Must be set before RobotCar builds the car from the rows.
    rows.attribute.m_yawSensitivity = c.yawSensitivity;
    Car* car = RobotCar();
    car->TransformToRobotDirect();
    car->SetTargetX(c.targetX);
    Run(10);
    float roll = car->carTruck()->localEulerAngles().z;
    if (roll > 180) roll -= 360;
    const float turn = car->robotAnimator()->GetFloat("TurnValue");
    // TurnValue is a tenth of the car body's roll in degrees: a roll of -4 gives -0.4, and from 10
    // degrees on it stays at 1 or -1.
    EXPECT_NEAR(turn, std::clamp(0.1f * roll, -1.0f, 1.0f), 1e-4f);
    // Steering right rolls the body clockwise (negative z).
    EXPECT_LT(turn * c.targetX, 0);
    if (c.yawSensitivity > 10) EXPECT_FLOAT_EQ(std::fabs(turn), 1);
    engine::Destroy(car->gameObject());
    Run(1);
  }
}

TEST_F(CarRobotTest, JumpStateFollowsTheHeightAboveTheRoadAndTheClimb) {
  struct Case {
    float y, vy;
    int jump;
  };
  // In robot form the probe is 0.5 above the car, so the height is y + 0.2 (road top at 0).
  const Case cases[] = {
      {1.5f, 6, 1},   // above 1 and climbing
      {1.5f, -6, 0},  // above 1 but falling, not above 2.5
      {3.5f, -6, 2},  // high up, falling
      {3.5f, 6, 1},   // high up and climbing: the climb wins
      {0.6f, 6, 0},   // near the road
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.vy);
    Car* car = RobotCar();
    car->TransformToRobotDirect();
    car->transform()->SetPosition({0, c.y, 0});
    car->rigbody()->SetVelocity({0, c.vy, 0});
    // One step keeps the height close to the one set: at y = 0.6 the height is 0.8, and climbing
    // at 6 adds only 0.12, still below 1.
    Run(1);
    EXPECT_EQ(car->robotAnimator()->GetInteger("JumpState"), c.jump);
    engine::Destroy(car->gameObject());
    Run(1);
  }
}

TEST_F(CarRobotTest, TheHostPlaysTheTransformSoundOnlyWhileDriving) {
  // Made before the car so that the sound row exists at the first change. The counts below are
  // running totals, because each 10 s clip is still playing at the end.
  SoundCounter sounds({1015});
  constexpr int kTransform = 1015;
  auto* host = RobotCar<game::CarHost>();
  host->SetEnergy(100);
  EXPECT_EQ(sounds.Plays(kTransform), 1);
  Run(2);
  host->TransformToCar(true);  // the way back too
  EXPECT_EQ(sounds.Plays(kTransform), 2);
  host->Stop(true);
  host->TransformToRobot(true);
  // Leaves the host in car form, so the direct call after Play has a real change to make.
  host->TransformToCar(true);
  EXPECT_EQ(sounds.Plays(kTransform), 2) << "a standing host changes form silently";
  host->Play();
  host->TransformToRobotDirect();
  EXPECT_EQ(sounds.Plays(kTransform), 3);

  Car* other = RobotCar();
  other->SetEnergy(100);
  other->TransformToRobotDirect();
  EXPECT_TRUE(other->isRobot());
  // The total is still the host's three.
  EXPECT_EQ(sounds.Plays(kTransform), 3) << "computer cars make no transform sound";
}

}  // namespace
}  // namespace cartest
