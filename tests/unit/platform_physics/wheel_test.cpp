/*
 * Drives a four-wheel car on a flat box to check the wheel collider's suspension, motor, brake and
 * sideways grip, and samples the friction curve by itself. The fixture rebuilds ground and car
 * before each car test. The tests let the car settle for some steps, then set torques or a body
 * velocity and read back speed, position and rpm.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

using namespace engine;

namespace {

class WheelTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    GameObject* ground = GameObject::Create("ground");
    // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0 and the car's y is its
    // height above the road.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    FourWheelCar c = MakeFourWheelCar({0, 0.6f, 0});
    car = c.car;
    body = c.body;
    wheels = c.wheels;
  }
  float ForwardSpeed() const { return body->velocity().z; }

  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST(WheelFrictionCurveTest, PassesThroughItsPointsAndStaysFlatAfter) {
  WheelFrictionCurve c;  // 0.4 → 1, 0.8 → 0.5
  struct Case {
    float slip, value;
  };
  for (Case k : {Case{0, 0}, Case{0.4f, 1}, Case{-0.4f, 1}, Case{0.8f, 0.5f}, Case{3, 0.5f}})
    EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
  EXPECT_GT(c.Evaluate(0.1f), 0.0f);
  EXPECT_LT(c.Evaluate(0.1f), c.Evaluate(0.3f));
  EXPECT_GT(c.Evaluate(0.5f), c.Evaluate(0.7f));
}

TEST_F(WheelTest, RestsOnItsSuspensionNearTheTarget) {
  Steps(150);
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    // Each wheel carries a quarter of 1000 kg: 1000 * 9.81 / 4 = 2452.5 N.
    EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 150.0f);
    EXPECT_GT(hit.normal.y, 0.99f);
  }
  // Target 0.5 of 0.3 m: the suspension top sits 0.15 + radius above the road.
  EXPECT_NEAR(car->transform()->position().y, 0.35f + 0.15f, 0.03f);
  EXPECT_LT(body->velocity().magnitude(), 0.05f);
}

TEST_F(WheelTest, MotorTorqueDrivesAndBrakeTorqueStops) {
  Steps(50);
  for (WheelCollider* w : wheels) w->motorTorque = 400;
  // The frame cap makes a car that never reaches 10 m/s fail the check below instead of looping
  // forever.
  int frames = 0;
  while (ForwardSpeed() < 10.0f && frames < 600) Steps(1), ++frames;
  EXPECT_GE(ForwardSpeed(), 10.0f);
  EXPECT_GT(wheels[0]->rpm(), 0.0f);
  EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.05f);  // straight ahead
  for (WheelCollider* w : wheels) w->motorTorque = 0, w->brakeTorque = 3000;
  Steps(300);
  EXPECT_LT(std::abs(ForwardSpeed()), 0.2f);
  EXPECT_NEAR(wheels[0]->rpm(), 0.0f, 1e-3f);
}

TEST_F(WheelTest, SidewaysFrictionHoldsAndZeroStiffnessSlides) {
  Steps(50);
  body->SetVelocity({5, 0, 0});
  Steps(50);
  EXPECT_LT(std::abs(body->velocity().x), 0.5f);

  // The same push with the grip removed must keep its speed, which shows that the tyres stopped
  // the first one.
  for (WheelCollider* w : wheels) w->sidewaysFriction.stiffness = 0;
  body->SetVelocity({5, 0, 0});
  Steps(50);
  EXPECT_GT(body->velocity().x, 4.5f);
}

}  // namespace
