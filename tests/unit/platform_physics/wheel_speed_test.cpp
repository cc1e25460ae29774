// Wheels at race speed: the fixed step is cut into parts so that no wheel travels more than two
// radii per part, and the cut must not change what the rest of the world sees.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

using namespace engine;

namespace {

struct Hits : Component {
  int enter = 0, exit = 0, triggerEnter = 0, triggerExit = 0, wallEnter = 0;
  void OnCollisionEnter(const Collision& c) override {
    ++enter;
    if (c.gameObject && c.gameObject->name() == "wall") ++wallEnter;
  }
  void OnCollisionExit(const Collision&) override { ++exit; }
  void OnTriggerEnter(Collider*) override { ++triggerEnter; }
  void OnTriggerExit(Collider*) override { ++triggerExit; }
};

class FastWheelTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    // A long narrow road: the shape on which single ground rays used to miss now and then.
    GameObject* ground = GameObject::Create("road");
    ground->transform()->SetPosition({0, -0.5f, 200});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 600});
    FourWheelCar c = MakeFourWheelCar({0, 0.5f, 0});
    car = c.car;
    body = c.body;
    wheels = c.wheels;
    hits = car->AddComponent<Hits>();
  }
  int Grounded() const {
    int n = 0;
    for (WheelCollider* w : wheels) n += w->isGrounded();
    return n;
  }
  // Settled on the road, then launched at `speed` with the motors holding it.
  void Launch(float speed) {
    Steps(50);
    body->SetVelocity({0, 0, speed});
    for (WheelCollider* w : wheels) w->motorTorque = 600;
  }

  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  Hits* hits = nullptr;
  std::vector<WheelCollider*> wheels;
};

TEST_F(FastWheelTest, PartsGrowWithSpeedUpToTheCap) {
  Steps(50);
  struct Case {
    float speed;
    int parts;
  };
  // Two 0.35 m radii per part: 60 m/s covers 1.2 m per 0.02 s step, so 2 parts.
  for (Case c : {Case{0, 1}, Case{34, 1}, Case{36, 2}, Case{60, 2}, Case{120, 4}, Case{300, 8}}) {
    body->SetVelocity({0, 0, c.speed});
    EXPECT_EQ(PhysicsWorld::Instance().WheelSubSteps(0.02f), c.parts) << c.speed;
  }
  wheels[0]->radius = 0.02f;  // the smallest wheel sets the count
  body->SetVelocity({0, 0, 20});
  EXPECT_EQ(PhysicsWorld::Instance().WheelSubSteps(0.02f), 8);
}

TEST_F(FastWheelTest, CarAtSixtyMetresASecondStaysOnItsWheels) {
  Launch(60);
  float minY = 1e9f, maxY = -1e9f, maxPitch = 0, maxVy = 0;
  for (int frame = 0; frame < 60; ++frame) {
    Steps(1);
    ASSERT_EQ(Grounded(), 4) << "frame " << frame;
    if (frame < 20) continue;  // the wheels spin up to road speed first
    const float y = car->transform()->position().y;
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    float pitch = car->transform()->eulerAngles().x;
    if (pitch > 180) pitch -= 360;
    maxPitch = std::max(maxPitch, std::abs(pitch));
    maxVy = std::max(maxVy, std::abs(body->velocity().y));
  }
  EXPECT_EQ(hits->enter, 0);  // the body never touched the road
  EXPECT_GT(body->velocity().z, 55.0f);
  EXPECT_GT(minY, 0.4f);
  EXPECT_LT(maxY - minY, 0.1f);
  EXPECT_LT(maxPitch, 4.0f);  // a steady squat under the motors, no rocking
  EXPECT_LT(maxVy, 0.5f);
}

TEST_F(FastWheelTest, ContactsOfAFastStepAreReportedOnce) {
  // A thin gate the car drives through and a wall it stops against, both at full speed.
  GameObject* gate = GameObject::Create("gate");
  gate->transform()->SetPosition({0, 1, 30});
  auto* gateBox = gate->AddComponent<BoxCollider>();
  gateBox->SetSize({10, 2, 0.2f});
  gateBox->SetIsTrigger(true);
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->SetPosition({0, 1, 60});
  wall->AddComponent<BoxCollider>()->SetSize({10, 2, 10});
  Launch(60);
  Steps(60);
  EXPECT_EQ(hits->triggerEnter, 1);
  EXPECT_EQ(hits->triggerExit, 1);
  EXPECT_GE(hits->wallEnter, 1);
  EXPECT_LT(car->transform()->position().z, 55.0f - 1.5f);  // stopped at the wall, not through it
}

TEST_F(FastWheelTest, KinematicBodiesMoveEvenlyThroughTheParts) {
  // A kinematic pusher sweeping a loose box while the fast car forces parts on the whole world.
  GameObject* pusher = GameObject::Create("pusher");
  pusher->transform()->SetPosition({10, 0.5f, 0});
  pusher->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  auto* kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->SetIsKinematic(true);
  GameObject* crate = GameObject::Create("crate");
  crate->transform()->SetPosition({12, 0.5f, 0});
  crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  auto* loose = crate->AddComponent<Rigidbody>();
  loose->SetMass(10);
  Launch(60);
  ASSERT_GT(PhysicsWorld::Instance().WheelSubSteps(0.02f), 1);
  float maxCrateSpeed = 0;
  for (int frame = 0; frame < 40; ++frame) {
    kinematic->MovePosition(pusher->transform()->position() + Vector3(0.1f, 0, 0));  // 5 m/s
    Steps(1);
    maxCrateSpeed = std::max(maxCrateSpeed, loose->velocity().x);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 14.0f, 1e-3f);
  // Pushed along at about the pusher's speed; a jump in one part would fling it much faster.
  EXPECT_GT(maxCrateSpeed, 4.0f);
  EXPECT_LT(maxCrateSpeed, 7.5f);
}

TEST_F(FastWheelTest, ForcesAddedForAStepActThroughAllItsParts) {
  GameObject* puck = GameObject::Create("puck");
  puck->transform()->SetPosition({20, 5, 0});
  puck->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  auto* free = puck->AddComponent<Rigidbody>();
  free->SetMass(10);
  free->SetUseGravity(false);
  Launch(60);
  ASSERT_GT(PhysicsWorld::Instance().WheelSubSteps(0.02f), 1);
  for (int frame = 0; frame < 50; ++frame) {
    free->AddForce({100, 0, 0});
    free->AddTorque({0, 5, 0});
    Steps(1);
  }
  EXPECT_NEAR(free->velocity().x, 100.0f / 10.0f * 1.0f, 0.05f);  // F/m for one second
  EXPECT_GT(free->angularVelocity().y, 0.5f);
}

}  // namespace
