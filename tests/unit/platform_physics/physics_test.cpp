/*
 * Checks rigid bodies, contact and trigger hooks, ray and box queries and the layer table through
 * the engine's own components. Most tests build a small scene from static boxes, add a Rigidbody
 * to what should move, advance it by fixed steps of 0.02 s, and then read poses, velocities or the
 * hook counts kept by a Recorder. The layer table is shared by the whole process, so tests that
 * change it must put the defaults back. The last tests destroy objects from inside a contact hook
 * and compare replays of one scene for exact equality.
 */
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// Counts the hooks an object receives and keeps details of the latest enter. Collision and trigger
// enters both write lastOther, so a test that mixes them sees whichever came last.
struct Recorder : Component {
  int enter = 0, stay = 0, exit = 0, triggerEnter = 0, triggerExit = 0;
  Vector3 enterVelocity, enterNormal;
  Collider* lastOther = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    ++enter;
    enterVelocity = c.relativeVelocity;
    // A collision may arrive without contact points; the normal then keeps its earlier value.
    if (!c.contacts.empty()) enterNormal = c.contacts[0].normal;
    lastOther = c.collider;
  }
  void OnCollisionStay(const Collision&) override { ++stay; }
  void OnCollisionExit(const Collision&) override { ++exit; }
  void OnTriggerEnter(Collider* o) override { ++triggerEnter, lastOther = o; }
  void OnTriggerExit(Collider*) override { ++triggerExit; }
};

class PhysicsTest : public PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    // The expected falls and impact speeds below are worked out from 9.81, so gravity is set here
    // for each test.
    Physics::SetGravity({0, -9.81f, 0});
  }
  void TearDown() override {
    PhysicsSceneTest::TearDown();
    // Layer changes such as an ignored pair would otherwise carry over into the next test.
    PhysicsLayers::Instance().ResetToDefaults();
  }
  // Size is in full edge lengths, and the box stays static until Body gives it a Rigidbody.
  static GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
    GameObject* g = GameObject::Create(name);
    g->SetLayer(layer);
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
  static Rigidbody* Body(GameObject* g, bool kinematic = false) {
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    return rb;
  }
  // The top lies at y = 0, so a 1 m box at rest has its centre at 0.5.
  static GameObject* Ground(int layer = 0) { return Box("ground", {0, -0.5f, 0}, {50, 1, 50}, layer); }
};

TEST_F(PhysicsTest, BodyFallsAtGravity) {
  GameObject* g = Box("box", {0, 100, 0}, {1, 1, 1});
  Rigidbody* rb = Body(g);
  Steps(50);  // one second of fixed steps
  // The exact fall is 4.905 m. Stepping updates velocity before position, which gives 9.81 * 0.02
  // * 0.02 * 1275 = 5.0 m, and the tolerance covers that 0.1 m.
  EXPECT_NEAR(g->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
  EXPECT_NEAR(g->transform()->position().x, 0.0f, 1e-5f);

  // Without gravity it keeps its speed.
  rb->SetUseGravity(false);
  // The speed gained in the fall is cleared, so any speed after the steps would come from gravity
  // still acting.
  rb->SetVelocity({0, 0, 0});
  Steps(10);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, FreezesKeepTheirAxes) {
  GameObject* g = Box("box", {0, 10, 0}, {1, 1, 1});
  Rigidbody* rb = Body(g);
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  // A force lasts for one step, so both are applied again before each. The torque about z would
  // tip the box if its rotation were not frozen.
  for (int i = 0; i < 25; ++i) {
    rb->AddForce({5, 0, 0});
    rb->AddTorque({0, 0, 3});
    Steps(1);
  }
  EXPECT_FLOAT_EQ(g->transform()->position().y, 10.0f);
  EXPECT_GT(g->transform()->position().x, 0.5f);  // free axes still move
  EXPECT_LT(Quaternion::Angle(g->transform()->rotation(), Quaternion::identity), 0.01f);
}

TEST_F(PhysicsTest, ForceModesScaleByMassAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedVelocity;  // after one step, mass 2, input 10 along x
  };
  // Force depends on mass and step time (0.1), Acceleration on time alone (0.2), Impulse on mass
  // alone (5), and VelocityChange on neither (10).
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    GameObject* g = Box("box", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = Body(g);
    rb->SetMass(2);
    rb->SetUseGravity(false);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f) << static_cast<int>(c.mode);
    // The next case spawns its box in the same place, and two overlapping boxes would push each
    // other and spoil the speed.
    DestroyImmediate(g);
  }
}

TEST_F(PhysicsTest, ExplosionPushesAwayWithinItsRadiusOnly) {
  GameObject* nearBox = Box("near", {2, 0, 0}, {1, 1, 1});
  GameObject* farBox = Box("far", {-20, 0, 0}, {1, 1, 1});
  Rigidbody* nearBody = Body(nearBox);
  Rigidbody* farBody = Body(farBox);
  for (Rigidbody* rb : {nearBody, farBody}) {
    rb->SetUseGravity(false);
    rb->AddExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
  }
  Steps(1);
  // The push fades linearly with distance. It is measured to the centre at 2 m, giving 100 * 0.8 =
  // 80; the near face at 1.5 m would give 85.
  EXPECT_NEAR(nearBody->velocity().x, 100 * (1 - 2.0f / 10), 1e-3f);
  // At 20 m it is outside the 10 m radius and must get nothing at all, hence the exact zero.
  EXPECT_EQ(farBody->velocity().magnitude(), 0.0f);
}

TEST_F(PhysicsTest, KinematicBodyIsNotPushedAndMovesWhereTold) {
  GameObject* k = Box("kinematic", {0, 0, 0}, {2, 1, 2});
  Rigidbody* krb = Body(k, true);
  GameObject* d = Box("falling", {0, 3, 0}, {1, 1, 1});
  Rigidbody* drb = Body(d);
  drb->SetVelocity({0, -10, 0});
  Steps(60);
  EXPECT_FLOAT_EQ(k->transform()->position().y, 0.0f);
  // Half the height of each box, 0.5 + 0.5, puts the upper centre at 1.
  EXPECT_NEAR(d->transform()->position().y, 1.0f, 0.1f);  // resting on top

  // The move is carried out by the next step, so the pose is read after it.
  krb->MovePosition({0, 0, 5});
  Steps(1);
  EXPECT_NEAR(k->transform()->position().z, 5.0f, 1e-5f);
}

TEST_F(PhysicsTest, ContactEnterOnceThenExitWhenLifted) {
  GameObject* ground = Ground();
  // The ground has no Rigidbody, yet its hooks must be called too.
  auto* groundRec = ground->AddComponent<Recorder>();
  GameObject* box = Box("box", {0, 2, 0}, {1, 1, 1});
  auto* rec = box->AddComponent<Recorder>();
  Rigidbody* rb = Body(box);
  // The fall takes about 0.55 s, or 28 steps, which leaves some 50 steps of resting contact to be
  // counted as stays.
  Steps(80);
  EXPECT_EQ(rec->enter, 1);
  EXPECT_EQ(groundRec->enter, 1);
  EXPECT_GT(rec->stay, 10);
  EXPECT_EQ(rec->exit, 0);
  // Impact speed of a 1.5 m fall, seen from the box: the ground comes up at it.
  EXPECT_NEAR(rec->enterVelocity.y, 5.4f, 0.4f);
  EXPECT_GT(rec->enterNormal.y, 0.9f);
  EXPECT_EQ(rec->lastOther, ground->GetComponent<Collider>());

  // Lifting the box through its transform ends the contact without a bounce, and clearing the
  // velocity stops it carrying motion along.
  box->transform()->SetPosition({0, 5, 0});
  rb->SetVelocity({0, 0, 0});
  Steps(2);
  EXPECT_EQ(rec->exit, 1);
  EXPECT_EQ(groundRec->exit, 1);
}

TEST_F(PhysicsTest, TriggerReportsEnterOnceAndExitOnce) {
  // Reaches from z = 4 to 6. The ball moves 0.2 m a step, so it cannot skip the zone between two
  // steps.
  GameObject* zone = Box("zone", {0, 0, 5}, {4, 4, 2});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* ball = GameObject::Create("ball");
  ball->AddComponent<SphereCollider>();
  auto* ballRec = ball->AddComponent<Recorder>();
  Rigidbody* rb = Body(ball);
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 10});
  Steps(100);  // passes straight through to z = 20
  EXPECT_GT(ball->transform()->position().z, 15.0f);
  EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f);  // no push from a trigger
  EXPECT_EQ(zoneRec->triggerEnter, 1);
  EXPECT_EQ(zoneRec->triggerExit, 1);
  EXPECT_EQ(ballRec->triggerEnter, 1);
  EXPECT_EQ(ballRec->triggerExit, 1);
  // A pair with a trigger in it must not reach the collision hooks on either side.
  EXPECT_EQ(zoneRec->enter + ballRec->enter, 0);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThrough) {
  const int road = PhysicsLayers::Instance().NameToLayer("Road");
  const int car = PhysicsLayers::Instance().NameToLayer("CarBody");
  Ground(road);
  GameObject* a = Box("onRoad", {0, 2, 0}, {1, 1, 1}, car);
  Body(a);
  // Serves as the control: its layer still meets the road, so it shows that the ground itself
  // works.
  GameObject* b = Box("default", {3, 2, 0}, {1, 1, 1}, 0);
  Body(b);
  Physics::IgnoreLayerCollision(road, car);
  Steps(60);
  // The ground's underside is at -1, so a centre below -2 means the box went right through.
  EXPECT_LT(a->transform()->position().y, -2.0f);
  EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.1f);
}

TEST_F(PhysicsTest, RaycastReturnsNearestHitInMask) {
  GameObject* nearBox = Box("near", {0, 0, 5}, {1, 1, 1}, 8);
  GameObject* farBox = Box("far", {0, 0, 10}, {1, 1, 1}, 9);
  Box("ignored", {0, 0, 2}, {1, 1, 1}, Physics::kIgnoreRaycastLayer);
  RaycastHit hit;
  // The default mask leaves out the ignore-raycast layer, so the box at z = 2 is skipped and the
  // hit is on the near face at 5 - 0.5 = 4.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, nearBox->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1 << 9));
  EXPECT_EQ(hit.collider, farBox->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, 1 << 8 | 1 << 9));  // too short
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
  // A direction of zero length counts as a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  // With all layers asked for, the skipped box is seen, at 2 - 0.5 = 1.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

  // Hits come back nearest first: 1.5, 4.5 and 9.5.
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_LT(all[0].distance, all[1].distance);
  EXPECT_LT(all[1].distance, all[2].distance);
}

TEST_F(PhysicsTest, BoxCastSweepsAndRespectsMaskAndTriggers) {
  GameObject* nearBox =
      Box("near", {0.8f, 0, 5}, {1, 1, 1}, 8);  // off the ray's line, inside the box's sweep
  GameObject* farBox = Box("far", {0, 0, 10}, {1, 1, 1}, 9);
  GameObject* trigger = Box("trigger", {0, 0, 3}, {1, 1, 1}, 8);
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::identity, 100.0f,
                               Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, nearBox->GetComponent<Collider>());
  // Distance is how far the cast box travels, not how far its centre is from the hit: 5 less both
  // half sizes is 4.
  EXPECT_NEAR(hit.distance, 4.0f, 0.05f);

  // Once triggers count, the one at z = 3 is met after 2 m, before the solid box.
  ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::identity, 100.0f,
                               Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, trigger->GetComponent<Collider>());

  // Near box and trigger share layer 8, so a mask of layer 9 passes both over and travels 10 - 0.5
  // - 0.5 = 9.
  ASSERT_TRUE(
      Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::identity, 100.0f, 1 << 9));
  EXPECT_EQ(hit.collider, farBox->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
  EXPECT_FALSE(
      Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::identity, 100.0f, 1 << 20));
}

// On a 600 m box a small relative error is large beside a 0.65 m ray. The rays start 0.45 m above
// the top and end 0.2 m below it, so each must hit exactly once.
TEST_F(PhysicsTest, RaysDoNotMissALongThinBox) {
  Box("road", {0, -0.5f, 200}, {40, 1, 600});
  int missed = 0, missedAll = 0;
  for (float x : {-0.8f, 0.0f, 0.8f})
    for (float z = -2.0f; z <= 2.0f; z += 0.25f) {
      RaycastHit hit;
      // A hit more than 1 cm off the surface counts as missed too.
      if (!Physics::Raycast({x, 0.45f, z}, Vector3::down, hit, 0.65f) || std::abs(hit.point.y) > 0.01f)
        ++missed;
      if (Physics::RaycastAll({x, 0.45f, z}, Vector3::down, 0.65f).size() != 1) ++missedAll;
    }
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(missedAll, 0);
}

TEST_F(PhysicsTest, BoxCastIgnoresWhatItOverlapsAtTheStart) {
  // A look-ahead box reaching into the road, cast across the seam between two road blocks.
  Box("road1", {0, -0.5f, 20}, {12, 1, 40});
  Box("road2", {0, -0.5f, 60}, {12, 1, 40});
  RaycastHit hit;
  // The box reaches down to y = -1, the full depth of the road, and straddles the seam at z = 40,
  // so it overlaps both blocks from the start.
  const Vector3 start{0, 0.9f, 40}, half{0.45f, 1.9f, 0.45f};
  EXPECT_FALSE(Physics::BoxCast(start, half, {0, 0, 1}, hit, Quaternion::identity, 1.0f)) << hit.distance;
  // Its front is at 40.15 here, so the second block is still overlapped at the start, though by
  // only 0.15 m.
  EXPECT_FALSE(Physics::BoxCast({0, 0.9f, 39.7f}, half, {0, 0, 1}, hit, Quaternion::identity, 1.0f))
      << hit.distance;
  GameObject* wall = Box("wall", {0, 1, 45}, {1, 2, 1});
  ASSERT_TRUE(Physics::BoxCast(start, half, {0, 0, 1}, hit, Quaternion::identity, 10.0f));
  EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
  // From the box's front at 40.45 to the wall's face at 44.5 is 4.05 m.
  EXPECT_NEAR(hit.distance, 4.05f, 0.05f);
}

TEST_F(PhysicsTest, MeshColliderIsStaticGround) {
  GameObject* road = GameObject::Create("road");
  road->AddComponent<MeshCollider>()->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                              {0, 2, 1, 0, 3, 2});
  GameObject* box = Box("box", {0, 2, 0}, {1, 1, 1});
  Body(box);
  Steps(80);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.1f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_GE(hit.triangleIndex, 0);

  LogCapture cap;
  // Indices 1 and 2 point past the single vertex. The bad mesh is logged and leaves no triangles,
  // not even those of the mesh set before.
  road->GetComponent<MeshCollider>()->SetMesh({{0, 0, 0}}, {0, 1, 2});
  EXPECT_TRUE(cap.Contains("MeshCollider"));
  EXPECT_EQ(road->GetComponent<MeshCollider>()->triangleCount(), 0);
}

// Runs without the fixture, so it has to restore the default layers itself at the end.
TEST(PhysicsLayersTest, LoadsProjectFileAndFallsBackOnBadInput) {
  PhysicsLayers& layers = PhysicsLayers::Instance();
  ASSERT_TRUE(layers.LoadFile(std::string(ROADBRAWL_SOURCE_DIR) + "/content/project/layers.json"));
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(layers.NameToLayer("CarBody"), 10);
  EXPECT_EQ(layers.NameToLayer("Wheel"), 11);
  EXPECT_EQ(layers.NameToLayer("Acceleration"), 18);
  EXPECT_EQ(layers.NameToLayer("Obstacle"), 20);
  EXPECT_EQ(layers.NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(layers.LayerToName(10), "CarBody");
  // The pair is ignored in both orders, while a layer listed with another still collides with
  // itself.
  EXPECT_TRUE(layers.GetIgnoreLayerCollision(10, 11));
  EXPECT_TRUE(layers.GetIgnoreLayerCollision(11, 10));
  EXPECT_FALSE(layers.GetIgnoreLayerCollision(10, 10));

  LogCapture cap;
  // Text that does not parse puts the defaults back. They still name layer 10 but hold no ignored
  // pair 10 and 11, which shows that the loaded table is gone.
  EXPECT_FALSE(layers.LoadJson("{not json"));
  EXPECT_EQ(layers.NameToLayer("CarBody"), 10);  // defaults
  EXPECT_FALSE(layers.GetIgnoreLayerCollision(10, 11));
  EXPECT_FALSE(layers.LoadFile("/nonexistent/layers.json"));
  // Bad entries are dropped one by one and the load still succeeds: a layer number of 40, a key
  // that is no number, an unknown name and a pair with one member.
  EXPECT_TRUE(layers.LoadJson(R"({"layers": {"0": "Default", "40": "Out", "x": "Bad", "3": "Three"},
                                  "ignore": [["Default", "Three"], ["Default", "Missing"], [1]]})"));
  EXPECT_EQ(layers.NameToLayer("Three"), 3);
  EXPECT_EQ(layers.NameToLayer("Out"), -1);
  EXPECT_TRUE(layers.GetIgnoreLayerCollision(0, 3));
  EXPECT_TRUE(cap.Contains("Missing"));
  layers.ResetToDefaults();
}

}  // namespace

namespace {

// Removes its own object while the contact is still being reported, either at once or through the
// deferred Destroy.
struct SelfDestroyer : Component {
  bool immediate = false;
  void OnCollisionEnter(const Collision&) override {
    if (immediate)
      DestroyImmediate(gameObject());
    else
      Destroy(gameObject());
  }
};

TEST_F(PhysicsTest, DestroyingFromAContactHookIsSafe) {
  for (bool immediate : {false, true}) {
    GameObject* ground = Ground();
    auto* groundRec = ground->AddComponent<Recorder>();
    GameObject* box = Box("box", {0, 1, 0}, {1, 1, 1});
    box->AddComponent<SelfDestroyer>()->immediate = immediate;
    Body(box);
    Steps(60);
    // The box is gone and only the ground is left.
    EXPECT_EQ(Engine::objectCount(), 1) << immediate;
    // Deferred: both sides hear the enter. Immediate: the ground hears it only if it was served first.
    if (immediate)
      EXPECT_LE(groundRec->enter, 1);
    else
      EXPECT_EQ(groundRec->enter, 1);
    // Losing the other object does not count as an exit for the ground.
    EXPECT_EQ(groundRec->exit, 0) << immediate;
    // The second round needs an empty scene, or its object count would be off by one.
    DestroyImmediate(ground);
  }
}

// The same scene after a reset plays out bit for bit the same, whatever ran before the reset.
TEST_F(PhysicsTest, SceneReplaysExactlyAfterReset) {
  // Uses the world for a while and then resets it, so anything a reset fails to clear would change
  // the next run.
  auto clutter = [](int objects, int steps) {
    for (int i = 0; i < objects; ++i) Body(Box("clutter", {2.0f * static_cast<float>(i), 3, 0}, {1, 1, 1}));
    Steps(steps);
    Engine::Reset();
  };
  auto run = [] {
    Ground();
    std::vector<Rigidbody*> bodies;
    // Rows are 0.7 m apart and layers 0.8 m for 1 m boxes, so many start overlapped. With that
    // many contacts, a different solving order would show in the final poses.
    for (int i = 0; i < 16; ++i) {
      GameObject* g = Box("box",
                          {0.7f * static_cast<float>(i % 4), 0.6f + 0.8f * static_cast<float>(i / 4),
                           0.45f * static_cast<float>(i % 3)},
                          {1, 1, 1});
      g->transform()->SetRotation(Quaternion::Euler(0, 17.0f * static_cast<float>(i), 9.0f));
      bodies.push_back(Body(g));
    }
    Rigidbody* thrown = Body(Box("thrown", {-6, 1.5f, 0.5f}, {1, 1, 1}));
    thrown->SetVelocity({14, 2, 0});
    bodies.push_back(thrown);
    Steps(61);
    Box("late", {3, 0.5f, 4}, {1, 1, 1});  // a world rebuild mid-run
    Steps(40);
    std::vector<float> poses;
    // Bullet orders pairs, and so the solver's work, by numbers it hands out per object: those
    // must start over too.
    btCollisionObjectArray& objects = PhysicsWorld::Instance().bulletWorld()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
      poses.push_back(static_cast<float>(objects[i]->getBroadphaseHandle()->m_uniqueId));
    for (Rigidbody* rb : bodies) {
      const Vector3 p = rb->transform()->position();
      poses.insert(poses.end(), {p.x, p.y, p.z});
    }
    // The numbers are copied out first, since the reset takes the bodies with it.
    Engine::Reset();
    return poses;
  };
  const std::vector<float> first = run();
  clutter(5, 7);
  // Floats are compared without tolerance, because a replay must match in every bit.
  EXPECT_EQ(first, run()) << "after a small scene";
  // The run itself has 19 objects, so the clutter is tried with fewer and with more.
  clutter(23, 29);
  EXPECT_EQ(first, run()) << "after a larger scene";
}

}  // namespace
