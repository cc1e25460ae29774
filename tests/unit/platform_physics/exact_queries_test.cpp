// The exact box queries under rays and box casts, and static objects that sleep.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayTest.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;
using namespace engine::physics_detail;

namespace {

// Each row sends a segment at a box centred on the origin. A hit reports how far along the segment
// the box is entered, from 0 to 1, and the outward normal of that face.
TEST(RayBoxTest, EntersTheRightFaceOrMisses) {
  const btVector3 half(1, 0.5f, 2);
  struct Case {
    const char* what;
    btVector3 from, to;
    bool hit;
    btScalar fraction;
    btVector3 normal;
  };
  // The first row runs from y = 2 to -2 and meets the top at 0.5, so its fraction is 1.5 / 4 =
  // 0.375.
  const Case cases[] = {
      {"down onto the top", {0.3f, 2, 1}, {0.3f, -2, 1}, true, 0.375f, {0, 1, 0}},
      {"sideways into -x", {-3, 0, 0}, {1, 0, 0}, true, 0.5f, {-1, 0, 0}},
      {"beside it", {1.5f, 2, 0}, {1.5f, -2, 0}, false, 0, {0, 0, 0}},
      {"ends short", {0, 2, 0}, {0, 1, 0}, false, 0, {0, 0, 0}},
      {"inside, heading deeper: at the start on the nearest face",
       {0, 0.4f, 0},
       {0, -2, 0},
       true,
       0,
       {0, 1, 0}},
      {"inside, heading out through the nearest face", {0, 0.4f, 0}, {0, 2, 0}, false, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No row expects -1, so a hit that leaves the fraction unwritten fails below.
    btScalar fraction = -1;
    btVector3 normal(0, 0, 0);
    ASSERT_EQ(RayBox(c.from, c.to, half, 1, fraction, normal), c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(fraction, c.fraction, 1e-6f);
    EXPECT_EQ(normal, c.normal);
  }
  btScalar fraction;
  btVector3 normal;
  // The fourth argument caps the search: this ray would enter at 0.375, past the cap of 0.3, so it
  // counts as a miss.
  EXPECT_FALSE(RayBox({0, 2, 0}, {0, -2, 0}, half, 0.3f, fraction, normal)) << "not nearer than a hit so far";
}

// The exact sweep agrees with Bullet's own cast on turned boxes (Bullet's rounds the corners by the
// margin, so a few centimetres apart at most), and reports neither a miss nor a start overlap.
TEST(SweepBoxesTest, MatchesBulletsCastOnTurnedBoxes) {
  btBoxShape movingShape(btVector3(0.5f, 0.4f, 1.0f)), stillShape(btVector3(2, 1, 0.5f));
  const btQuaternion turnA(btVector3(0, 1, 0), 0.3f), turnB(btVector3(1, 1, 0).normalized(), 0.5f);
  const btTransform still(turnB, btVector3(0.2f, 0, 6));
  // Bullet's box shape stores its half extents less the margin, so the margin is added back to
  // give both casts the same box.
  const WorldBox b{still.getOrigin(), still.getBasis(), stillShape.getHalfExtentsWithMargin()};
  for (const btVector3& start : {btVector3(0, 0, 0), btVector3(0.8f, 0.5f, -1), btVector3(-1, -0.3f, 1)}) {
    const btTransform from(turnA, start), to(turnA, start + btVector3(0, 0, 10));
    btCollisionWorld::ClosestConvexResultCallback bullet(from.getOrigin(), to.getOrigin());
    btCollisionObject target;
    target.setCollisionShape(&stillShape);
    target.setWorldTransform(still);
    btCollisionWorld::objectQuerySingle(&movingShape, from, to, &target, &stillShape, still, bullet, 0);
    ASSERT_TRUE(bullet.hasHit());
    btScalar fraction;
    btVector3 normal, point;
    const WorldBox a{start, from.getBasis(), movingShape.getHalfExtentsWithMargin()};
    ASSERT_TRUE(SweepBoxes(a, to.getOrigin() - from.getOrigin(), b, fraction, normal, point));
    // The sweep is 10 m long, so fractions times 10 compare in metres and 0.03 is 3 cm.
    EXPECT_NEAR(fraction * 10, bullet.m_closestHitFraction * 10, 0.03f);
    // A cosine above 0.99 keeps the two normals within about 8 degrees and pointing the same way.
    EXPECT_GT(normal.dot(bullet.m_hitNormalWorld.normalized()), 0.99f);
  }
  btScalar fraction;
  btVector3 normal, point;
  // Spans x from 4.5 to 5.5, while the still box reaches no further than about 2.5, so a sweep
  // along z passes it.
  const WorldBox beside{{5, 0, 0}, btMatrix3x3::getIdentity(), {0.5f, 0.5f, 0.5f}};
  EXPECT_FALSE(SweepBoxes(beside, {0, 0, 10}, b, fraction, normal, point));
  // Sits wholly within the still box. SweepBoxes answers false here just as it does for a miss,
  // and BoxesOverlap tells the two cases apart.
  const WorldBox inside{b.center, btMatrix3x3::getIdentity(), {0.1f, 0.1f, 0.1f}};
  EXPECT_FALSE(SweepBoxes(inside, {0, 0, 10}, b, fraction, normal, point));
  EXPECT_TRUE(BoxesOverlap(inside, b));
  EXPECT_FALSE(BoxesOverlap(beside, b));
}

class SleepTest : public PhysicsSceneTest {
 protected:
  static GameObject* Box(const std::string& name, Vector3 pos, Vector3 size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
};

struct TriggerCount : Component {
  int enter = 0;
  void OnTriggerEnter(Collider*) override { ++enter; }
};

// A crate at rest sleeps; a static trigger that code moves onto it still meets it.
TEST_F(SleepTest, ARestingCrateSleepsAndAMovedTriggerStillFindsIt) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = Box("crate", {0, 0.6f, 0}, {1, 1, 1});
  crate->AddComponent<Rigidbody>();
  // Spans x from 9 to 11, well clear of the crate, so no enter is due before the move.
  GameObject* zone = Box("zone", {10, 0.5f, 0}, {2, 2, 2});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* count = zone->AddComponent<TriggerCount>();
  Steps(200);
  btCollisionObjectArray& objects = PhysicsWorld::Instance().bulletWorld()->getCollisionObjectArray();
  // Ground and zone are static and left out, which leaves the crate as the one object that can be
  // counted.
  int sleeping = 0;
  for (int i = 0; i < objects.size(); ++i)
    if (!objects[i]->isStaticOrKinematicObject() && !objects[i]->isActive()) ++sleeping;
  EXPECT_EQ(sleeping, 1) << "the crate sleeps";
  EXPECT_EQ(count->enter, 0);
  // The zone now encloses the sleeping crate, so the enter has to come from the changed transform,
  // not from any motion of the crate.
  zone->transform()->SetPosition({0, 0.5f, 0});
  Steps(2);
  EXPECT_EQ(count->enter, 1);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << "the crate stays put";
}

}  // namespace
