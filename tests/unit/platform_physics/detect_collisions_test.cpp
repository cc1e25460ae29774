// A body told to detect no collisions (a posed rag doll) neither collides nor triggers, with its own
// colliders or with triggers riding on it, until it is told to again; rays still find it.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/res/Prefab.h"

using namespace engine;

namespace {

// Counts what its own object is told; with one on each object, a test can check both sides of a
// contact.
struct Hits : Component {
  int collisions = 0, triggers = 0, exits = 0;
  void OnCollisionEnter(const Collision&) override { ++collisions; }
  void OnCollisionExit(const Collision&) override { ++exits; }
  void OnTriggerEnter(Collider*) override { ++triggers; }
};

class DetectCollisionsTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    // The base resets the engine and the layer table, so it must run before the settings below.
    PhysicsSceneTest::SetUp();
    Physics::SetGravity({0, -9.81f, 0});
    RegisterPhysicsComponents();
  }
  // Has no Rigidbody, so the box stays put unless the caller adds one.
  static GameObject* Box(const char* name, Vector3 pos, Vector3 size, bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return g;
  }
};

TEST_F(DetectCollisionsTest, AFallingBodyPassesGroundAndTriggersUntilSwitchedBackOn) {
  // Centred at -0.5 and 1 high, so its top is at y = 0.
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundHits = ground->AddComponent<Hits>();
  GameObject* zone = Box("zone", {0, 3, 0}, {4, 1, 4}, true);
  auto* zoneHits = zone->AddComponent<Hits>();
  GameObject* box = Box("box", {0, 6, 0}, {1, 1, 1});
  auto* rb = box->AddComponent<Rigidbody>();
  auto* boxHits = box->AddComponent<Hits>();
  EXPECT_TRUE(rb->detectCollisions());
  // Switched off before the first step, so no contact can be reported before it takes effect.
  rb->SetDetectCollisions(false);

  // 80 steps of 0.02 s are 1.6 s, a free fall of about 12.6 m: from 6 the box ends near -6.6, past
  // both obstacles.
  Steps(80);  // falls through the zone and the ground
  EXPECT_LT(box->transform()->position().y, -1.0f);
  EXPECT_EQ(zoneHits->triggers + boxHits->triggers, 0);
  EXPECT_EQ(groundHits->collisions + boxHits->collisions, 0);
  RaycastHit hit;
  // Starts 5 m to the right of the box and looks back at it, below the ground, so only the box is
  // in the way.
  ASSERT_TRUE(Physics::Raycast(box->transform()->position() + Vector3(5, 0, 0), Vector3::left, hit, 10));
  EXPECT_EQ(hit.collider, box->GetComponent<Collider>());

  // Back on above the ground: it lands and both sides hear of it.
  box->transform()->SetPosition({0, 1.5f, 0});
  // Moving the transform is not relied on to stop the body, which has reached about 15.7 m/s by
  // now.
  rb->SetVelocity({0, 0, 0});
  rb->SetDetectCollisions(true);
  Steps(50);
  // Half of the box's 1 m height above the ground's top.
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
  // Resting on the ground for many steps still counts as one enter.
  EXPECT_EQ(boxHits->collisions, 1);
  EXPECT_EQ(groundHits->collisions, 1);

  // Off while resting: the touch ends and it drops.
  rb->SetDetectCollisions(false);
  Steps(30);
  // The exit is reported although it was the switch that ended the touch and not a movement apart.
  EXPECT_EQ(boxHits->exits, 1);
  EXPECT_LT(box->transform()->position().y, 0.0f);
}

TEST_F(DetectCollisionsTest, TriggersRidingOnTheBodyAreSilencedWithIt) {
  // A kinematic bone carrying a trigger, and a ball rolling through it.
  GameObject* bone = GameObject::Create("bone");
  auto* rb = bone->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  GameObject* sensor = Box("sensor", {0, 0, 5}, {3, 3, 1}, true);
  // Parenting puts the trigger under the bone's body, and true keeps it at z = 5 in the world.
  sensor->transform()->SetParent(bone->transform(), true);
  auto* sensorHits = sensor->AddComponent<Hits>();
  rb->SetDetectCollisions(false);
  GameObject* ball = GameObject::Create("ball");
  ball->AddComponent<SphereCollider>();
  auto* ballBody = ball->AddComponent<Rigidbody>();
  // Without gravity the ball stays on the z axis and cannot fall past the sensor.
  ballBody->SetUseGravity(false);
  ballBody->SetVelocity({0, 0, 10});
  // 2 s at 10 m/s carry the ball about 20 m, well past the sensor between z = 4.5 and 5.5.
  Steps(100);
  EXPECT_EQ(sensorHits->triggers, 0);

  rb->SetDetectCollisions(true);
  // Back to the start for a second, identical run; from where it stopped, the ball would never
  // meet the sensor.
  ball->transform()->SetPosition({0, 0, 0});
  ballBody->SetVelocity({0, 0, 10});
  Steps(100);
  EXPECT_EQ(sensorHits->triggers, 1);
}

TEST_F(DetectCollisionsTest, PrefabFieldSetsIt) {
  // Created before parsing, so errors from both the parse and the instantiation are caught.
  LogCapture cap;
  auto prefab = PrefabTemplate::Parse(R"({"name": "Bone", "components": [
      {"type": "Rigidbody", "fields": {"isKinematic": true, "detectCollisions": false}}]})",
                                      "test");
  ASSERT_TRUE(prefab);
  GameObject* g = prefab->Instantiate(nullptr, {});
  ASSERT_TRUE(g);
  EXPECT_TRUE(cap.Errors().empty());
  // A new body detects collisions by default, so false can only have come from the prefab field.
  EXPECT_FALSE(g->GetComponent<Rigidbody>()->detectCollisions());
}

}  // namespace
