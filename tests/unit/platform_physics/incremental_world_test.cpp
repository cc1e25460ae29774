// The world places only what changed, shares identical static meshes, and gives bodies whose centre
// of mass was moved the inertia about that centre.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshShapeCache.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

class IncrementalWorldTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    Physics::SetGravity({0, -9.81f, 0});
  }
  static GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
  // Bullet's number for the object behind a collider or body: it changes whenever the object is
  // taken out of the world and put back.
  static int IdOf(const btCollisionObject* o) { return o->getBroadphaseHandle()->m_uniqueId; }
  static const btCollisionObject* ObjectOf(Collider* c) {
    btCollisionObjectArray& all = PhysicsWorld::Instance().bulletWorld()->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
      for (int child = 0; child < 4; ++child)
        if (PhysicsWorld::Instance().ColliderOf(all[i], child) == c) return all[i];
    return nullptr;
  }
};

TEST_F(IncrementalWorldTest, ComingAndGoingCollidersLeaveTheRestAlone) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {50, 1, 50});
  GameObject* resting = Box("resting", {0, 0.5f, 0}, {1, 1, 1});
  auto* restingBody = resting->AddComponent<Rigidbody>();
  GameObject* car = Box("car", {5, 0.5f, 0}, {2, 1, 4});
  car->AddComponent<Rigidbody>();
  GameObject* part = Box("part", {5, 1.25f, 0}, {1, 0.5f, 1}, car->transform());
  Steps(30);
  const int groundId = IdOf(ObjectOf(ground->GetComponent<Collider>()));
  const int restingId = IdOf(ObjectOf(resting->GetComponent<Collider>()));
  const int carId = IdOf(ObjectOf(car->GetComponent<Collider>()));

  // Shots fired and gone, a part of the car switched off and on: only the car is made again.
  for (int i = 0; i < 5; ++i) {
    GameObject* shot = GameObject::Create("shot");
    shot->transform()->SetPosition({-5, 3, static_cast<float>(i)});
    shot->AddComponent<SphereCollider>()->SetIsTrigger(true);
    Steps(1);
    DestroyImmediate(shot);
  }
  EXPECT_EQ(IdOf(ObjectOf(ground->GetComponent<Collider>())), groundId);
  EXPECT_EQ(IdOf(ObjectOf(resting->GetComponent<Collider>())), restingId);
  EXPECT_EQ(IdOf(ObjectOf(car->GetComponent<Collider>())), carId);
  part->GetComponent<Collider>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(IdOf(ObjectOf(resting->GetComponent<Collider>())), restingId);
  EXPECT_NE(IdOf(ObjectOf(car->GetComponent<Collider>())), carId);
  EXPECT_EQ(ObjectOf(part->GetComponent<Collider>()), nullptr);
  part->GetComponent<Collider>()->SetEnabled(true);
  Steps(20);
  EXPECT_EQ(ObjectOf(part->GetComponent<Collider>()), ObjectOf(car->GetComponent<Collider>()));
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(restingBody->transform()->position().y, 0.5f, 0.05f);
}

struct GroundTouches : Component {
  int enter = 0, exit = 0;
  void OnCollisionEnter(const Collision&) override { ++enter; }
  void OnCollisionExit(const Collision&) override { ++exit; }
};

TEST_F(IncrementalWorldTest, APartTurningOnItsBodyIsRefittedInPlace) {
  // A chassis that yaws on its car as the car steers, carrying the car's colliders.
  Box("ground", {0, -0.5f, 0}, {50, 1, 50});
  GameObject* car = GameObject::Create("car");
  car->transform()->SetPosition({0, 0.5f, 0});
  car->AddComponent<Rigidbody>();
  auto* touches = car->AddComponent<GroundTouches>();
  GameObject* trunk = GameObject::Create("trunk", car->transform());
  GameObject* part = Box("part", {0, 0.5f, 1}, {1, 1, 1}, trunk->transform());
  Box("back", {0, 0.5f, -1}, {1, 1, 1}, trunk->transform());
  Steps(30);
  ASSERT_EQ(touches->enter, 2);  // each part on the ground
  const int carId = IdOf(ObjectOf(part->GetComponent<Collider>()));
  for (int i = 1; i <= 45; ++i) {
    trunk->transform()->SetLocalRotation(Quaternion::Euler(0, static_cast<float>(i) * 2, 0));
    Steps(1);
  }
  EXPECT_EQ(IdOf(ObjectOf(part->GetComponent<Collider>())), carId) << "the body stayed in the world";
  EXPECT_EQ(touches->enter, 2) << "and kept its contacts with the ground";
  EXPECT_EQ(touches->exit, 0);
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
  // The part swung 90 degrees about the trunk: from z = 1 to x = 1.
  const Vector3 at = part->transform()->position();
  EXPECT_NEAR(at.x, 1, 0.05f);
  EXPECT_NEAR(at.z, 0, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({at.x, 5, at.z}, Vector3::down, hit));
  EXPECT_EQ(hit.collider, part->GetComponent<Collider>());
  EXPECT_FALSE(Physics::Raycast({0, 5, 1}, Vector3::down, hit, 4.8f)) << "nothing left where it was";
}

TEST_F(IncrementalWorldTest, HierarchyScaleAndBodiesArePickedUp) {
  Box("ground", {0, -0.5f, 0}, {50, 1, 50});
  // A static box moved under a body becomes part of it; one scaled up gets its new size.
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({0, 5, 0});
  GameObject* loose = Box("loose", {0, 5, 0}, {1, 1, 1});
  GameObject* crate = Box("crate", {10, 0.5f, 0}, {1, 1, 1});
  Steps(2);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  auto* rb = holder->AddComponent<Rigidbody>();
  loose->transform()->SetParent(holder->transform(), true);
  crate->transform()->SetLocalScale({1, 3, 1});
  Steps(60);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), rb);
  EXPECT_NEAR(holder->transform()->position().y, 0.5f, 0.05f);  // fell with the box it now holds
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);  // 3 m tall around its centre at 0.5

  // The body goes: the box is static again where it was left.
  DestroyImmediate(rb);
  Steps(2);
  EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.collider, loose->GetComponent<Collider>());
}

TEST_F(IncrementalWorldTest, BodyAsleepOnRemovedGroundFalls) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* box = Box("box", {0, 0.5f, 0}, {1, 1, 1});
  auto* rb = box->AddComponent<Rigidbody>();
  Steps(250);
  ASSERT_TRUE(rb->IsSleeping());
  DestroyImmediate(ground);
  Steps(25);
  EXPECT_LT(box->transform()->position().y, -0.5f);
}

TEST_F(IncrementalWorldTest, IdenticalMeshesShareOneShape) {
  const std::vector<Vector3> quad{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  const std::vector<int32_t> triangles{0, 2, 1, 0, 3, 2};
  std::vector<GameObject*> roads;
  for (int i = 0; i < 3; ++i) {
    GameObject* g = GameObject::Create("road");
    g->transform()->SetPosition({20.0f * static_cast<float>(i), 0, 0});
    if (i == 2) g->transform()->SetLocalScale({2, 1, 2});
    g->AddComponent<MeshCollider>()->SetMesh(quad, triangles);
    roads.push_back(g);
  }
  Steps(1);
  EXPECT_EQ(physics_detail::SharedMeshShapeCount(), 2);  // two at one scale, one at another
  for (int i = 0; i < 3; ++i) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20.0f * static_cast<float>(i) + 4.5f, 5, 0}, Vector3::down, hit)) << i;
    EXPECT_EQ(hit.collider, roads[i]->GetComponent<Collider>());
    EXPECT_GE(hit.triangleIndex, 0);
  }
  EXPECT_FALSE(Physics::Raycast({20 + 5.5f, 5, 0}, Vector3::down, 10.0f));  // the unscaled one ends at 5
  EXPECT_TRUE(Physics::Raycast({40 + 9.5f, 5, 0}, Vector3::down, 10.0f));   // the scaled one reaches 10
  Engine::Reset();
  EXPECT_EQ(physics_detail::SharedMeshShapeCount(), 0);
}

// Angular velocity a torque impulse gives a body: I⁻¹·L about the centre of mass.
TEST_F(IncrementalWorldTest, TorqueImpulseTurnsAboutTheMovedCentreOfMass) {
  Physics::SetGravity({0, 0, 0});
  const float m = 10, w = 2, h = 1, l = 4, drop = 0.5f;
  struct Case {
    Vector3 torque;
    float inertia;  // box about its middle plus m·drop² off the vertical axis
  };
  const Case cases[] = {{{1, 0, 0}, m / 12 * (h * h + l * l) + m * drop * drop},
                        {{0, 1, 0}, m / 12 * (w * w + l * l)},
                        {{0, 0, 1}, m / 12 * (w * w + h * h) + m * drop * drop}};
  for (const Case& c : cases) {
    GameObject* g = Box("car", {0, 3, 0}, {w, h, l});
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(m);
    rb->SetMaxAngularVelocity(1000);
    rb->SetCenterOfMass({0, -drop, 0});
    PhysicsWorld::Instance().Sync();
    rb->AddTorque(c.torque, ForceMode::Impulse);
    const Vector3 spin = rb->angularVelocity();
    EXPECT_NEAR(Vector3::Dot(spin, c.torque), 1.0f / c.inertia, 1e-3f / c.inertia)
        << c.torque.x << c.torque.y;
    EXPECT_NEAR((spin - c.torque * Vector3::Dot(spin, c.torque)).magnitude(), 0.0f, 1e-5f);
    DestroyImmediate(g);
  }
}

TEST_F(IncrementalWorldTest, LopsidedBodyTurnsOnItsPrincipalAxes) {
  Physics::SetGravity({0, 0, 0});
  GameObject* g = Box("body", {0, 0, 0}, {1, 1, 1});
  Box("side", {1, 1, 0}, {1, 1, 1}, g->transform());
  auto* rb = g->AddComponent<Rigidbody>();
  rb->SetMass(2);
  rb->SetMaxAngularVelocity(1000);
  rb->SetCenterOfMass({0, 0, 0});
  Steps(3);
  // At rest the principal frame must not leak into the object's pose.
  EXPECT_LT(Quaternion::Angle(g->transform()->rotation(), Quaternion::identity), 1e-3f);
  EXPECT_LT(g->transform()->position().magnitude(), 1e-5f);
  // Two unit cubes of 1 kg, one at the centre, one at (1, 1, 0): parallel axes give the xy term.
  const btMatrix3x3 inertia(2.0f / 6 + 1, -1, 0, -1, 2.0f / 6 + 1, 0, 0, 0, 2.0f / 6 + 2);
  const btVector3 expected = inertia.inverse() * btVector3(1, 0, 0);
  rb->AddTorque({1, 0, 0}, ForceMode::Impulse);
  const Vector3 spin = rb->angularVelocity();
  EXPECT_NEAR(spin.x, expected.x(), 1e-3f);
  EXPECT_NEAR(spin.y, expected.y(), 1e-3f);
  EXPECT_NEAR(spin.z, expected.z(), 1e-3f);
}

}  // namespace
