// Turning into the robot by energy, the energy drain and the way back.
#include "CarFixture.h"
#include "game/core/EventID.h"
#include "game/vehicles/CarHost.h"

namespace cartest {
namespace {

using game::Car;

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
  for (int energy : {0, -5}) {
    rows.attribute.m_transformEnergy = energy;
    Car* car = RobotCar();
    car->SetEnergy(50);
    EXPECT_FALSE(car->isRobot) << energy;
    EXPECT_FLOAT_EQ(car->energy(), 0);
  }
}

TEST_F(CarRobotTest, FullEnergyIsClampedAndTransformsOnce) {
  auto* host = RobotCar<game::CarHost>();
  EventCounter events({game::EventID::HostStartTransfotmToRobot, game::EventID::HostEndTransfotmToRobot});
  host->SetEnergy(150);
  EXPECT_FLOAT_EQ(host->energy(), 100);
  EXPECT_TRUE(host->isRobot);
  EXPECT_FALSE(host->carTruck->gameObject()->activeSelf());
  host->SetEnergy(100);  // already a robot
  EXPECT_EQ(events.Count(game::EventID::HostStartTransfotmToRobot), 1);
  Run(2);  // the effect without clips ends at once
  EXPECT_TRUE(host->robotTruck->gameObject()->activeSelf());
  EXPECT_FALSE(host->bianshenFadeObj->activeSelf());
  EXPECT_EQ(events.Count(game::EventID::HostEndTransfotmToRobot), 1);
}

TEST_F(CarRobotTest, TheDrainEmptiesOverRobotTimeOfDrivingAndOnlyStandingPausesIt) {
  Car* car = RobotCar();
  car->SetEnergy(100);
  Run(1);
  const float start = car->energy();
  RunSeconds(1);
  EXPECT_NEAR(car->energy(), start - 20, 1.5f);  // 100 energy over 5 s
  car->drive = false;
  const float paused = car->energy();
  RunSeconds(1);
  EXPECT_FLOAT_EQ(car->energy(), paused);
  car->drive = true;
  car->SetIdlingDrive(true);  // coasting does not pause it
  RunSeconds(1);
  EXPECT_NEAR(car->energy(), paused - 20, 1.5f);
  RunSeconds(3.5f);
  EXPECT_FLOAT_EQ(car->energy(), 0);
  EXPECT_FALSE(car->isRobot);
  Run(3);
  EXPECT_TRUE(car->carTruck->gameObject()->activeSelf());
  EXPECT_FALSE(car->robotTruck->gameObject()->activeSelf());
}

TEST_F(CarRobotTest, StopEndsTheDrain) {
  Car* car = RobotCar();
  car->SetEnergy(100);
  Run(5);
  car->Stop(true);
  car->Play();
  const float e = car->energy();
  RunSeconds(1);
  EXPECT_FLOAT_EQ(car->energy(), e);
  EXPECT_TRUE(car->isRobot);
}

TEST_F(CarRobotTest, ADirectTransformWithoutEnergyStaysARobotWithoutDrain) {
  Car* car = RobotCar();
  car->TransformToRobotDirect();
  EXPECT_TRUE(car->isRobot);
  EXPECT_TRUE(car->robotTruck->gameObject()->activeSelf());
  EXPECT_EQ(car->rigbody->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  RunSeconds(6);
  EXPECT_TRUE(car->isRobot);
}

TEST_F(CarRobotTest, TheRobotStaysNearlyUprightAndItsAnimationFollowsTheDrive) {
  Car* car = RobotCar();
  car->TransformToRobotDirect();
  car->transform()->SetRotation(engine::Quaternion::Euler(40, 0, -40));
  Run(1);
  const engine::Vector3 e = car->transform()->eulerAngles();
  const auto signed180 = [](float a) { return a > 180 ? a - 360 : a; };
  EXPECT_LE(std::fabs(signed180(e.x)), 20.5f);
  EXPECT_LE(std::fabs(signed180(e.z)), 20.5f);
  EXPECT_TRUE(car->robotAnimator->GetBool("Run"));
  RunSeconds(1);
  EXPECT_NEAR(car->robotAniSpeedValue(), 0.3f, 0.02f);
}

TEST_F(CarRobotTest, TransformingWhileStandingUsesTheIdleVariants) {
  Car* car = testcar::MakeTestCar(rows, {.position = {0, 0.6f, 0}, .robot = true});  // not playing
  auto* fade = car->bianshenFadeObj->GetComponent<engine::Animator>();
  car->TransformToRobot(true);
  EXPECT_TRUE(fade->GetCurrentAnimatorStateInfo(0).IsName("bianshen_idle"));
  Run(2);
  EXPECT_TRUE(car->robotAnimator->GetCurrentAnimatorStateInfo(0).IsName("bianshen_in_idle"));
  EXPECT_FALSE(car->robotAnimator->GetBool("Run"));
}

}  // namespace
}  // namespace cartest
