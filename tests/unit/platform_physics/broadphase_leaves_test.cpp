// Queries walked over listed broadphase leaves offer exactly what Bullet's own tree walks offer, in
// the same order; and the world's lists never outlive a change of the trees.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BroadphaseLeaves.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;
using namespace engine::physics_detail;

namespace {

// Every leaf offered, in order.
struct RayOrder : btBroadphaseRayCallback {
  RayOrder(const btVector3& from, const btVector3& to) { AimRay(*this, from, to); }
  bool process(const btBroadphaseProxy* proxy) override {
    seen.push_back(proxy);
    return true;
  }
  std::vector<const btBroadphaseProxy*> seen;
};

// Every object a sweep asks about and every hit it reports, in order.
struct SweepOrder : btCollisionWorld::ConvexResultCallback {
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    asked.push_back(proxy);
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    hits.push_back({r.m_hitCollisionObject, r.m_hitFraction});
    return r.m_hitFraction;
  }
  mutable std::vector<const btBroadphaseProxy*> asked;
  std::vector<std::pair<const btCollisionObject*, btScalar>> hits;
};

// A long road of boxes, spheres and capsules in both of the broadphase's trees (moved ones in the
// moving tree, still ones settled into the fixed tree by the broadphase's own steps).
TEST(BroadphaseLeavesTest, ListedWalksOfferBulletsLeavesInBulletsOrder) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  world.setForceUpdateAllAabbs(false);  // as the game's world: sleeping objects keep their bounds
  std::mt19937 rng(20260102);
  auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (int i = 0; i < 400; ++i) {
    const int kind = i % 5;
    if (kind == 3)
      shapes.push_back(std::make_unique<btSphereShape>(uniform(0.2f, 2)));
    else if (kind == 4)
      shapes.push_back(std::make_unique<btCapsuleShape>(uniform(0.2f, 1), uniform(0.5f, 2)));
    else
      shapes.push_back(
          std::make_unique<btBoxShape>(btVector3(uniform(0.1f, 3), uniform(0.1f, 2), uniform(0.5f, 8))));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    btTransform t(btQuaternion(btVector3(0, 1, 0), uniform(-0.5f, 0.5f)),
                  btVector3(uniform(-12, 12), uniform(-2, 3), uniform(0, 400)));
    o->setWorldTransform(t);
    o->setActivationState(i % 7 < 6 ? ISLAND_SLEEPING : ACTIVE_TAG);
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }
  for (int step = 0; step < 6; ++step) {
    for (size_t i = step; i < objects.size(); i += 7) {
      btTransform t = objects[i]->getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(uniform(-3, 3), 0, uniform(-6, 6)));
      objects[i]->setWorldTransform(t);
      world.updateSingleAabb(objects[i].get());
    }
    world.performDiscreteCollisionDetection();
  }
  ASSERT_GT(broadphase.m_sets[0].m_leaves, 20);
  ASSERT_GT(broadphase.m_sets[1].m_leaves, 20);

  LeafLists lists;
  int offered = 0;
  for (int q = 0; q < 400; ++q) {
    SCOPED_TRACE(q);
    const btVector3 from(uniform(-8, 8), uniform(-1, 4), uniform(0, 400));
    const btVector3 move = q % 3 == 0 ? btVector3(0, -uniform(0.3f, 2), 0)                // a wheel's ray
                                      : btVector3(uniform(-15, 15), 0, uniform(-5, 20));  // a probe
    const btVector3 to = from + move;
    if (q % 2 == 0) {
      btVector3 lo = from, hi = from;
      lo.setMin(to);
      hi.setMax(to);
      const std::vector<Leaf>* leaves = lists.Around(broadphase, 1, lo, hi);
      ASSERT_NE(leaves, nullptr);
      RayOrder bullet(from, to), listed(from, to);
      broadphase.rayTest(from, to, bullet);
      WalkRay(*leaves, from, to, listed, btVector3(0, 0, 0), btVector3(0, 0, 0));
      EXPECT_EQ(listed.seen, bullet.seen);
      offered += static_cast<int>(bullet.seen.size());
    } else {
      btBoxShape box(btVector3(uniform(0.05f, 1), uniform(0.2f, 3), uniform(0.5f, 10)));
      const btQuaternion turn = q % 5 == 1 ? btQuaternion(btVector3(0, 1, 0), uniform(-1, 1))  // turned
                                           : btQuaternion::getIdentity();  // as the game casts
      const btTransform start(turn, from), end(turn, to);
      btVector3 lo, hi, castMin, castMax;
      SweepBounds(box, start, end, lo, hi, castMin, castMax);
      const std::vector<Leaf>* leaves = lists.Around(broadphase, 1, lo, hi);
      ASSERT_NE(leaves, nullptr);
      SweepOrder bullet, listed;
      world.convexSweepTest(&box, start, end, bullet, 0.0f);
      SweepLeaves(*leaves, box, start, end, castMin, castMax, listed, 0.0f);
      EXPECT_EQ(listed.asked, bullet.asked);
      EXPECT_EQ(listed.hits, bullet.hits);
      offered += static_cast<int>(bullet.asked.size());
    }
  }
  EXPECT_GT(offered, 1000) << "the queries met the road";
  const btVector3 far(0, 0, 0);
  EXPECT_EQ(lists.Around(broadphase, 1, far, far + btVector3(0, 0, 500)), nullptr) << "too long to list";
  for (auto& o : objects) world.removeCollisionObject(o.get());
}

// Rays that only graze a leaf (ending on its face, running along it, starting on it, axis-aligned
// with zero direction components) are offered exactly when Bullet's walk offers them.
TEST(BroadphaseLeavesTest, GrazingRaysAreOfferedAsBulletOffersThem) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btBoxShape shape(btVector3(1, 1, 1));
  btCollisionObject box;
  box.setCollisionShape(&shape);
  box.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 100)));
  world.addCollisionObject(&box);
  // The leaf's own volume, as the walks test it.
  const btDbvtVolume& volume = static_cast<btDbvtProxy*>(box.getBroadphaseHandle())->leaf->volume;
  const btVector3 mins = volume.Mins(), maxs = volume.Maxs();
  const float eps = 1e-4f;
  int offered = 0;
  struct Case {
    const char* name;
    btVector3 from, to;
  };
  // Bullet's test is strict: a ray that only touches a face is not offered, one just inside is.
  const Case cases[] = {
      {"ends on the face", {-5, 0, 100}, {mins.x(), 0, 100}},
      {"ends just past the face", {-5, 0, 100}, {mins.x() + eps, 0, 100}},
      {"stops a margin short", {-5, 0, 100}, {mins.x() - 0.1f, 0, 100}},
      {"starts on the far face, going away", {maxs.x(), 0, 100}, {5, 0, 100}},
      {"starts just inside the far face", {maxs.x() - eps, 0, 100}, {5, 0, 100}},
      {"along the top face", {-5, maxs.y(), 100}, {5, maxs.y(), 100}},
      {"along, just below the top", {-5, maxs.y() - eps, 100}, {5, maxs.y() - eps, 100}},
      {"down onto the edge", {maxs.x(), 5, maxs.z()}, {maxs.x(), 0, maxs.z()}},
      {"down, just inside the corner",
       {maxs.x() - eps, 5, maxs.z() - eps},
       {maxs.x() - eps, 0, maxs.z() - eps}},
      {"down, a margin beside", {maxs.x() + 0.1f, 5, 100}, {maxs.x() + 0.1f, 0, 100}},
  };
  LeafLists lists;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    btVector3 lo = c.from, hi = c.from;
    lo.setMin(c.to);
    hi.setMax(c.to);
    const std::vector<Leaf>* leaves = lists.Around(broadphase, 1, lo, hi);
    ASSERT_NE(leaves, nullptr);
    RayOrder bullet(c.from, c.to), listed(c.from, c.to);
    broadphase.rayTest(c.from, c.to, bullet);
    WalkRay(*leaves, c.from, c.to, listed, btVector3(0, 0, 0), btVector3(0, 0, 0));
    EXPECT_EQ(listed.seen, bullet.seen);
    offered += static_cast<int>(bullet.seen.size());
  }
  EXPECT_GE(offered, 4) << "the grazing rays meet the leaf";
  world.removeCollisionObject(&box);
}

class LeafListsSceneTest : public PhysicsSceneTest {
 protected:
  static GameObject* Box(const char* name, const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  // Down from above the road at z, the distance to the first thing hit (-1 for none).
  static float Down(float z) {
    RaycastHit hit;
    return Physics::Raycast({0, 10, z}, {0, -1, 0}, hit, 20) ? hit.distance : -1;
  }
};

// A listed region must go whenever the broadphase's trees change, or a query would miss (or still
// find) what the change moved, added or took away.
TEST_F(LeafListsSceneTest, QueriesSeeEveryChangeOfTheTrees) {
  for (int i = 0; i < 20; ++i) Box("road", {0, -0.5f, 4.0f * static_cast<float>(i)}, {8, 1, 4});
  GameObject* block = Box("block", {0, 2, 20}, {2, 2, 2});
  Steps(3);
  ASSERT_FLOAT_EQ(Down(20), 7) << "the block's top";
  ASSERT_FLOAT_EQ(Down(24), 10) << "the road";

  block->transform()->SetPosition({0, 2, 24});  // moved by code beyond its bounds
  EXPECT_FLOAT_EQ(Down(20), 10);
  EXPECT_FLOAT_EQ(Down(24), 7);

  Box("new", {0, 4, 28}, {2, 2, 2});  // added
  EXPECT_FLOAT_EQ(Down(28), 5);

  block->SetActive(false);  // taken away
  EXPECT_FLOAT_EQ(Down(24), 10);

  GameObject* falling = Box("falling", {0, 6, 32}, {1, 1, 1});
  falling->AddComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(Down(32), 3.5f);
  Steps(100);  // moved by the steps
  EXPECT_NEAR(Down(32), 9, 0.05f) << "resting on the road";
}

}  // namespace
