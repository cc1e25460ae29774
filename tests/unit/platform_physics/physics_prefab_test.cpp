// Bodies and shapes that come from prefab text: the values must be the ones the live Bullet objects
// are built with, and a mesh collider takes its triangles from the object's primitive mesh.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/res/Prefab.h"

using namespace engine;

namespace {

class PhysicsPrefabTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    Physics::SetGravity({0, -9.81f, 0});
    RegisterPhysicsComponents();
  }
  static GameObject* Build(const char* text) {
    auto prefab = PrefabTemplate::Parse(text, "test");
    return prefab ? prefab->Instantiate(nullptr, {}) : nullptr;
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(0.02f);
  }
};

TEST_F(PhysicsPrefabTest, MeshColliderTakesThePrimitiveMeshAndHoldsABall) {
  LogCapture cap;
  GameObject* ramp = Build(R"({"name": "Ramp", "position": [0, 0, 0], "scale": [2, 1, 1],
    "mesh": {"shape": "wedge", "size": [4, 2, 4]},
    "components": [{"type": "MeshCollider"}]})");
  GameObject* ball = Build(R"({"name": "Ball", "position": [0, 0.5, -1],
    "components": [{"type": "Rigidbody", "fields": {"mass": 2}},
                   {"type": "SphereCollider", "fields": {"radius": 0.25}}]})");
  ASSERT_NE(ramp, nullptr);
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(cap.Errors().empty()) << ::testing::PrintToString(cap.Errors());
  EXPECT_GT(ramp->GetComponent<MeshCollider>()->triangleCount(), 0);

  // The wedge, centred, rises along +z from y = -1 to 1 over 4 m: at z = 1 the surface is at 0.5.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 1}, Vector3::down, hit));  // x = 3 is inside only when scaled
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-2f);
  EXPECT_EQ(hit.collider, ramp->GetComponent<MeshCollider>());

  Steps(30);
  // On the slope (surface at -0.5 under z = -1), not through it, and rolling down towards -z.
  EXPECT_GT(ball->transform()->position().y, -0.75f);
  EXPECT_LT(ball->transform()->position().z, -1.2f);
}

TEST_F(PhysicsPrefabTest, KinematicAndTriggerFlagsHoldOnceLive) {
  GameObject* lift = Build(R"({"name": "Lift", "position": [0, 3, 0],
    "components": [{"type": "Rigidbody", "fields": {"isKinematic": true, "mass": 50}},
                   {"type": "BoxCollider", "fields": {"size": [2, 0.2, 2]}}],
    "children": [{"name": "Zone", "position": [0, 1, 0],
                  "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "enabled": false}}]}]})");
  ASSERT_NE(lift, nullptr);
  Steps(25);
  auto* body = lift->GetComponent<Rigidbody>();
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FLOAT_EQ(body->mass(), 50.0f);
  EXPECT_NEAR(lift->transform()->position().y, 3.0f, 1e-5f);  // gravity does not move it
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, 8.0f));
  // The disabled trigger is not in the world: a ray through it meets the lift's own box first.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit, 20.0f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_NEAR(hit.point.y, 3.1f, 1e-3f);
}

TEST_F(PhysicsPrefabTest, SpinIsCutToTheMaximumKeepingItsAxis) {
  GameObject* go = Build(R"({"name": "Debris", "position": [0, 10, 0],
    "components": [{"type": "Rigidbody", "fields": {"useGravity": false}},
                   {"type": "BoxCollider"}]})");
  GameObject* fast = Build(R"({"name": "Rotor", "position": [5, 10, 0],
    "components": [{"type": "Rigidbody", "fields": {"useGravity": false, "maxAngularVelocity": 50}},
                   {"type": "BoxCollider"}]})");
  auto* debris = go->GetComponent<Rigidbody>();
  auto* rotor = fast->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(debris->maxAngularVelocity(), 7.0f);
  EXPECT_FLOAT_EQ(rotor->maxAngularVelocity(), 50.0f);

  debris->SetAngularVelocity({0, 30, 40});  // 50 rad/s
  EXPECT_NEAR(debris->angularVelocity().magnitude(), 7.0f, 1e-4f);
  EXPECT_NEAR(debris->angularVelocity().normalized().z, 0.8f, 1e-4f);
  debris->AddTorque({0, 0, 100}, ForceMode::VelocityChange);
  EXPECT_NEAR(debris->angularVelocity().magnitude(), 7.0f, 1e-4f);

  // A torque acting over the step is cut after it.
  for (int i = 0; i < 10; ++i) {
    debris->AddTorque({500, 0, 0});
    rotor->AddTorque({500, 0, 0});
    Steps(1);
    EXPECT_LE(debris->angularVelocity().magnitude(), 7.0f + 1e-4f);
  }
  EXPECT_GT(rotor->angularVelocity().magnitude(), 7.5f);
  EXPECT_LE(rotor->angularVelocity().magnitude(), 50.0f + 1e-3f);

  debris->SetMaxAngularVelocity(1);
  EXPECT_NEAR(debris->angularVelocity().magnitude(), 1.0f, 1e-4f);
}

}  // namespace
