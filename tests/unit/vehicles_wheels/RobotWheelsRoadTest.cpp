// The robot's two wheels on a real road: ground questions, the drive and accelerator strips.
#include "game/level/props/MapPropsAccelerator.h"
#include "game/vehicles/RobotWheels.h"
#include "support/CarTestAccess.h"
#include "support/TestCar.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

class RobotWheelsRoadTest : public WheelsTest {
 protected:
  void SetUp() override {
    WheelsTest::SetUp();
    MakeRuntime();
    testcar::MakeTestRoad(400);
  }
  // A driving car turned robot at once, standing on the road at z.
  game::Car* Robot(float z = 0) {
    game::Car* car = testcar::MakeTestCar(rows, {.position = {0, 0.6f, z}, .robot = true});
    // As robot bodies are authored: the body's collider above the wheels, which carry it.
    car->robotTruck()->GetComponent<engine::BoxCollider>()->SetCenter({0, 1.3f, 0});
    car->Play();
    car->TransformToRobotDirect();
    return car;
  }
  testcar::TestCarRows rows;
};

TEST_F(RobotWheelsRoadTest, TheRobotStandsAndDrivesOnItsTwoWheels) {
  game::Car* car = Robot();
  game::RobotWheels& wheels = *game::CarTestAccess::robotWheels(*car);
  ASSERT_TRUE(wheels.wheelColliderArray[0] && wheels.wheelColliderArray[1]);
  Steps(10);
  EXPECT_EQ(car->wheels(), game::CarTestAccess::robotWheels(*car).get());
  EXPECT_TRUE(wheels.AllGround());
  EXPECT_TRUE(wheels.IsFrontGrounded(true));
  EXPECT_FALSE(wheels.IsFly());
  // Below the target speed each robot wheel gets the whole motor torque, unshared.
  ASSERT_LT(car->velocity().z, rows.attribute.m_maxRPM * 0.05f);
  for (const auto& w : wheels.wheelColliderArray) {
    EXPECT_FLOAT_EQ(w->motorTorque, rows.attribute.m_maxMotorTorque);
    EXPECT_FLOAT_EQ(w->wheelDampingRate, 2);
    EXPECT_FLOAT_EQ(w->sidewaysFriction.stiffness, 0);
    EXPECT_FLOAT_EQ(w->forwardFriction.stiffness, 8);
  }
  Seconds(3);
  EXPECT_GT(car->velocity().z, 5) << "the robot wheels move the car";

  car->transform()->SetPosition({0, 10, car->transform()->position().z});
  Steps(2);
  EXPECT_TRUE(wheels.IsFly()) << "a robot flies with both wheels off the road, at any height";
  EXPECT_FALSE(wheels.AllGround());
  EXPECT_FALSE(wheels.IsFrontGrounded(false));
}

TEST_F(RobotWheelsRoadTest, AnAcceleratorUnderARobotWheelReportsItsSurfaceAndBoosts) {
  engine::GameObject* strip = Box("strip", {0, -0.45f, 0}, {10, 1, 6}, game::Layers::Acceleration);
  auto* accelerator = strip->AddComponent<game::MapPropsAccelerator>();
  game::Car* car = Robot();
  car->SetEnableEffectZone(false);  // look at the report before the boost reacts to it
  Steps(20);                        // and let the game clock pass the boosts' 0.3 s spacing
  game::MapPropsAccelerator* found = nullptr;
  engine::Vector3 normal;
  ASSERT_TRUE(game::CarTestAccess::robotWheels(*car)->IsInAcceleratorProps(found, normal));
  EXPECT_EQ(found, accelerator);
  EXPECT_NEAR(normal.y, 1, 1e-3f);
  car->SetEnableEffectZone(true);
  Steps(1);
  EXPECT_TRUE(car->isAccelerating());

  game::Car* away = Robot(100);  // plain road
  Steps(10);
  found = accelerator;
  EXPECT_FALSE(game::CarTestAccess::robotWheels(*away)->IsInAcceleratorProps(found, normal));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(away->isAccelerating());
}

}  // namespace
}  // namespace wheelstest
