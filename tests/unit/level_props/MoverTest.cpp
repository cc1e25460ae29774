// The two generic movers.
#include "game/level/walkers/MoveAgent.h"
#include "game/level/walkers/RigidBodyMoveAgent.h"
#include "unit/level_props/PropsFixture.h"

namespace propstest {
namespace {

using engine::Vector3;

TEST_F(PropsTest, MoveAgentGoesStraightToItsTargetAndReportsOnce) {
  engine::GameObject* g = Empty("mover", {0, 0, 0});
  auto* agent = g->AddComponent<game::MoveAgent>();
  int arrived = 0;
  // The offset is added to the target: (-1, 0, 10) + (1, 0, 0) gives the goal (0, 0, 10). The last
  // number is the distance that counts as arrived.
  agent->MoveTo(Vector3(-1, 0, 10), 2.0f, Vector3(1, 0, 0), 0.5f, [&] { ++arrived; });
  EXPECT_TRUE(agent->isMove);
  EXPECT_FLOAT_EQ(agent->curNavPathTimeOffset, 1);
  Seconds(1);
  EXPECT_NEAR(g->transform()->position().z, 2.0f, 0.05f);  // speed x time, towards (0, 0, 10)
  EXPECT_NEAR(g->transform()->position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(g->transform()->forward().z, 1.0f, 1e-3f);  // turned towards where it goes
  // 8 units are left, and 7.5 of them at speed 2 take 3.75 s. The rest of the time shows that the
  // callback does not come again.
  Seconds(5);
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(agent->isMove);
  EXPECT_LE(10.0f - g->transform()->position().z, 0.5f);
  EXPECT_GT(10.0f - g->transform()->position().z, 0.4f);  // stops at the arrival distance
}

TEST_F(PropsTest, MoveAgentFollowsANodeUntilStopped) {
  engine::GameObject* g = Empty("mover", {0, 0, 0});
  engine::GameObject* target = Empty("target", {5, 0, 0});
  auto* agent = g->AddComponent<game::MoveAgent>();
  int arrived = 0;
  agent->MoveTo(target->transform(), 1000.0f, Vector3::zero, 0.01f, [&] { ++arrived; });
  // The agent reads the node's position while it moves instead of keeping the one from the call,
  // so it ends at z = 8 and not at x = 5.
  target->transform()->SetPosition({0, 0, 8});  // moved before the agent got there
  Steps(1);
  EXPECT_NEAR((g->transform()->position() - Vector3(0, 0, 8)).magnitude(), 0.0f,
              1e-4f);  // snaps, no overshoot
  Steps(1);
  EXPECT_EQ(arrived, 1);

  agent->MoveTo(target->transform(), 1.0f, Vector3::zero, 0.01f, [&] { ++arrived; });
  target->transform()->SetPosition({0, 0, 20});
  agent->Stop();
  Seconds(1);
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(agent->isMove);
  // Stop also lets go of the node, so the agent keeps no reference to an object it no longer
  // follows.
  EXPECT_FALSE(agent->targetTansform);

  // Switching it off stops it too.
  agent->MoveTo(Vector3(0, 0, 30), 1.0f, Vector3::zero, 0.01f, [&] { ++arrived; });
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isMove);
}

TEST_F(PropsTest, RigidBodyMoverSteersByVelocityAndBrakesWhenStopped) {
  engine::GameObject* g = Box("mover", {0, 0, 0}, {1, 1, 1});
  engine::Rigidbody* rb = Body(g);
  // Body() freezes rotation, which would keep the mover from turning to face its target.
  rb->SetConstraints(engine::RigidbodyConstraints::None);
  auto* agent = g->AddComponent<game::RigidBodyMoveAgent>();
  agent->speed = 3;
  agent->SetTarget({100, 0, 0});
  EXPECT_FALSE(agent->stop);
  EXPECT_FLOAT_EQ(rb->drag(), 0.3f);
  Seconds(3);
  // Approaches 2 x speed towards the target (a little less against its drag), facing it.
  EXPECT_GT(rb->velocity().x, 5.4f);
  EXPECT_LT(rb->velocity().x, 6.0f);
  EXPECT_NEAR(g->transform()->forward().x, 1.0f, 0.02f);

  agent->Stop();
  EXPECT_TRUE(agent->stop);
  EXPECT_FLOAT_EQ(rb->drag(), game::RigidBodyMoveAgent::kStopDrag);
  EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 1e-5f);
  // Set after Stop, so this checks the braking that goes on in later steps and not the zeroing
  // done by Stop itself.
  rb->SetVelocity({0, 0, 10});
  Steps(1);
  EXPECT_LT(rb->velocity().magnitude(), 1.0f);  // the brake takes 90 % each frame
}

TEST_F(PropsTest, RigidBodyMoverKeepsItsTargetWithinTheRadius) {
  engine::GameObject* g = Box("mover", {0, 0, 0}, {1, 1, 1});
  Body(g);
  engine::GameObject* centre = Empty("centre", {0, 0, 0});
  auto* agent = g->AddComponent<game::RigidBodyMoveAgent>();
  agent->UseRadiusLimit(centre->transform(), 3);
  agent->SetTarget({10, 0, 0});
  Steps(1);
  // The stored target itself is pulled in: from 10 units away to at most 3 from the centre, on the
  // same side and at the same height.
  EXPECT_LE(agent->target.magnitude(), 3.0f);
  EXPECT_NEAR(agent->target.y, 0.0f, 1e-5f);
  EXPECT_GE(agent->target.x, 0.0f);

  // A limit of 0.1 or less is off.
  agent->UseRadiusLimit(centre->transform(), 0.1f);
  // Set again because the earlier limit has rewritten the target. At 0.1 the limit would still
  // pull it in if it applied; instead it stays at 10.
  agent->SetTarget({10, 0, 0});
  Steps(1);
  EXPECT_FLOAT_EQ(agent->target.x, 10.0f);
}

}  // namespace
}  // namespace propstest
