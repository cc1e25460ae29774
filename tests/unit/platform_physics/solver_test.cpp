// The contact solver runs fewer passes than Bullet's default: what props rely on must still hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

class SolverTest : public PhysicsSceneTest {
 protected:
  static GameObject* Box(Vector3 pos, Vector3 size, Quaternion turn = Quaternion::identity) {
    GameObject* g = GameObject::Create("box");
    g->transform()->SetPositionAndRotation(pos, turn);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
};

TEST_F(SolverTest, StacksStandStill) {
  struct Case {
    const char* name;
    float bottomMass, topMass;
  };
  // Even crates, and heavy crates on light ones (the harder case for an iterative solver).
  for (Case c : {Case{"even", 10, 10}, Case{"heavy on light", 5, 20}}) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Box({0, -0.5f, 0}, {50, 1, 50});
    std::vector<Rigidbody*> crates;
    constexpr int kCount = 4;
    for (int i = 0; i < kCount; ++i) {
      auto* rb = Box({0, 0.5f + i, 0}, {1, 1, 1})->AddComponent<Rigidbody>();
      rb->SetMass(i < kCount - 1 ? c.bottomMass : c.topMass);
      crates.push_back(rb);
    }
    Steps(200);
    const Vector3 top = crates.back()->transform()->position();
    // Standing: no crate sunk into the one below or crept far towards falling off.
    EXPECT_NEAR(top.y, kCount - 0.5f, 0.05f);
    EXPECT_LT(Vector3(top.x, 0, top.z).magnitude(), 0.1f);
    for (Rigidbody* rb : crates) EXPECT_LT(rb->velocity().magnitude(), 0.1f);
  }
}

TEST_F(SolverTest, CrateRestsOnAGentleRampAndSlidesOffASteepOne) {
  struct Case {
    float degrees;
    bool slides;
  };
  for (Case c : {Case{8, false}, Case{30, true}}) {
    SCOPED_TRACE(c.degrees);
    Engine::Reset();
    const Quaternion tilt = Quaternion::AngleAxis(c.degrees, Vector3::right);
    Box({0, 0, 0}, {10, 1, 20}, tilt);
    // Resting on the ramp's top face near its middle.
    const Vector3 start = tilt * Vector3(0, 1.0f, 0);
    auto* rb = Box(start, {1, 1, 1}, tilt)->AddComponent<Rigidbody>();
    rb->SetMass(50);
    Steps(100);
    const float moved = (rb->transform()->position() - start).magnitude();
    if (c.slides)
      EXPECT_GT(moved, 1.0f);
    else
      EXPECT_LT(moved, 0.05f);
  }
}

}  // namespace
