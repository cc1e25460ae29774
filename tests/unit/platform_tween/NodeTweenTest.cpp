/*
 * Checks tweens that move, turn and scale scene nodes, the curve that path tweens follow, and the
 * global runner driven by the engine's frame loop. The fixture tests start tweens on their own
 * runner and step it by hand with a scaled and an unscaled delta, then read the node's transform
 * back. The last test goes through the global facade instead, where running engine frames advances
 * the tweens and a tween may change the very time scale that drives the others.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Tweens.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The tolerance is absolute and applies to each axis separately.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class NodeTweenTest : public testing::Test {
 protected:
  // The parent sits at x = 100 so that local and world results can't be confused: local (5, 0, 10)
  // is world (105, 0, 10).
  void SetUp() override {
    parent_ = GameObject::Create("parent")->transform();
    parent_->SetPosition({100.0f, 0.0f, 0.0f});
    node_ = GameObject::Create("node", parent_)->transform();
  }
  void TearDown() override { Engine::Reset(); }

  TweenRunner runner_{16};
  Transform* parent_ = nullptr;
  Transform* node_ = nullptr;
};

TEST_F(NodeTweenTest, MovesInWorldAndLocalSpaceFromWhereTheNodeIsAtTheStart) {
  runner_.LocalMoveTo(node_, {0.0f, 0.0f, 10.0f}, 1.0f).SetEase(Ease::OutQuad).SetDelay(1.0f);
  node_->SetLocalPosition({0.0f, 0.0f, 2.0f});  // moved during the delay: the tween starts from here
  runner_.Advance(1.5f, 1.5f);
  // Of the 1.5 seconds, 1.0 goes to the delay, leaving the tween half done. OutQuad at 0.5 is
  // 0.75, so z is 2 + 8 * 0.75 = 8.
  ExpectNear(node_->localPosition(), {0.0f, 0.0f, 2.0f + 8.0f * 0.75f});

  Transform* other = GameObject::Create("other", parent_)->transform();
  runner_.MoveTo(other, {0.0f, 5.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  runner_.Advance(1.0f, 1.0f);
  ExpectNear(other->position(), {0.0f, 5.0f, 0.0f});
  // World x = 0 under a parent at x = 100 is local x = -100.
  ExpectNear(other->localPosition(), {-100.0f, 5.0f, 0.0f});

  // An offset counts from where the node is when the tween starts, not where it was created.
  runner_.MoveBy(other, {1.0f, 0.0f, 2.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  // Moved after MoveBy was called but within its delay, so the offset (1, 0, 2) is added to (0, 6,
  // 0).
  other->SetPosition({0.0f, 6.0f, 0.0f});
  runner_.Advance(1.5f, 1.5f);
  ExpectNear(other->position(), {1.0f, 6.0f, 2.0f});
}

TEST_F(NodeTweenTest, AxisVariantsLeaveTheOtherAxesToOtherCode) {
  node_->SetLocalPosition({1.0f, 2.0f, 3.0f});
  node_->SetLocalScale({1.0f, 1.0f, 1.0f});
  runner_.LocalMoveX(node_, 5.0f, 1.0f).SetEase(Ease::Linear);
  runner_.ScaleX(node_, 0.0f, 1.0f).SetEase(Ease::Linear);
  runner_.Advance(0.5f, 0.5f);
  // x is read back so the tween's halfway value stays. A tween that wrote the whole vector would
  // put y back to 2 in the second half.
  node_->SetLocalPosition({node_->localPosition().x, 7.0f, 3.0f});  // someone else moves y
  runner_.Advance(0.5f, 0.5f);
  ExpectNear(node_->localPosition(), {5.0f, 7.0f, 3.0f});
  ExpectNear(node_->localScale(), {0.0f, 1.0f, 1.0f});
}

TEST_F(NodeTweenTest, RotationsTakeTheShortWayOrTurnByAnyAngle) {
  // -12 degrees is the same orientation as 348. The halfway check tells the two routes apart: the
  // short one is at -6, the long one would be at 174.
  runner_.LocalRotateTo(node_, Vector3(-12.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
  runner_.Advance(0.5f, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(node_->localRotation(), Quaternion::Euler(-6.0f, 0.0f, 0.0f)), 0.0f, 0.05f);
  runner_.Advance(0.5f, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(node_->localRotation(), Quaternion::Euler(-12.0f, 0.0f, 0.0f)), 0.0f, 0.05f);

  Transform* spinner = GameObject::Create("spinner")->transform();
  runner_.LocalRotateBy(spinner, {0.0f, 270.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  runner_.Advance(0.5f, 0.5f);
  // Half of 270 is 135, not the short way to -90.
  EXPECT_NEAR(Quaternion::Angle(spinner->localRotation(), Quaternion::Euler(0.0f, 135.0f, 0.0f)), 0.0f,
              0.05f);
  // The full 270 degrees is the same orientation as -90, so only the halfway check above proves
  // which way it turned.
  runner_.Advance(0.5f, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(spinner->localRotation(), Quaternion::Euler(0.0f, -90.0f, 0.0f)), 0.0f,
              0.05f);
}

TEST_F(NodeTweenTest, NodeTweensBelongToTheNodesObject) {
  Tween move = runner_.LocalMoveBy(node_, {1.0f, 0.0f, 0.0f}, 1.0f);
  Tween turn = runner_.LocalRotateBy(node_, {0.0f, 90.0f, 0.0f}, 1.0f);
  EXPECT_EQ(runner_.CountOf(node_->gameObject()), 2);
  EXPECT_EQ(runner_.Kill(node_), 2);  // the node stands for its object
  EXPECT_FALSE(move.IsActive() || turn.IsActive());

  int completes = 0;
  runner_.LocalMoveBy(node_, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completes; });
  // The two seconds that follow are longer than the tween, so without the owner check it would
  // finish and count a completion.
  DestroyImmediate(node_->gameObject());
  runner_.Advance(2.0f, 2.0f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(runner_.activeCount(), 0);
}

TEST(CatmullRomPath, PassesThroughItsPointsAndWalksAtConstantSpeedByLength) {
  std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  CatmullRomPath path;
  path.Set(points);
  // Four points sit at evenly spaced parameters: 0, 1/3, 2/3 and 1, whatever the distance between
  // them.
  for (int i = 0; i < 4; ++i)
    ExpectNear(path.Evaluate(static_cast<float>(i) / 3.0f), points[static_cast<size_t>(i)]);
  // Evenly spread parameters linger on the short first segment; by length they do not.
  float third = path.length() / 3.0f;
  // The straight segments measure 1, 9 and 10, so a third of the way is nearly 7 units in. The
  // parameter 1/3 would still be at the second point, x = 1.
  Vector3 a = path.EvaluateByLength(1.0f / 3.0f);
  EXPECT_GT(a.x, 5.0f);
  float walked = 0.0f;
  Vector3 prev = path.EvaluateByLength(0.0f);
  // Steps of 1/300 cover the first third of the path. The short chords add up to slightly less
  // than the arc, hence the two percent tolerance.
  for (int k = 1; k <= 100; ++k) {
    Vector3 p = path.EvaluateByLength(static_cast<float>(k) / 300.0f);
    walked += (p - prev).magnitude();
    prev = p;
  }
  EXPECT_NEAR(walked, third, 0.02f * third);

  // A repeated end point (the way content often marks the end) adds no loop to the curve.
  std::vector<Vector3> withDup = {{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 4, 0}};
  path.Set(withDup);
  EXPECT_EQ(path.pointCount(), 3);
  ExpectNear(path.Evaluate(1.0f), {0, 4, 0});
}

TEST_F(NodeTweenTest, LocalPathWithLookAheadFacesAlongThePath) {
  std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 5}, {5, 0, 10}};
  runner_.LocalPath(node_, points, 1.0f, {.lookAhead = 0.01f}).SetEase(Ease::Linear);
  runner_.Advance(0.05f, 0.05f);
  // Early on the path heads along +z.
  EXPECT_NEAR(Vector3::Angle(node_->localRotation() * Vector3::forward, Vector3::forward), 0.0f, 10.0f);
  runner_.Advance(0.95f, 0.95f);
  ExpectNear(node_->localPosition(), {5, 0, 10});
  Vector3 facing = node_->localRotation() * Vector3::forward;
  EXPECT_GT(facing.x, 0.5f);  // the last stretch turns towards +x
  ExpectNear(node_->position(), {105, 0, 10});
}

// Through the frame loop: the global runner is stepped after Update with the frame's deltas.
TEST(TweensFacade, FrameLoopAdvancesScaledAndUnscaledTweens) {
  // No fixture here, and the world, the time scale and the runner are global, so the test starts
  // from a clean engine and resets it again below.
  Engine::Reset();
  Tweens::Init(2000);
  EXPECT_GE(Tweens::Runner().capacity(), 2000);
  GameObject* holder = GameObject::Create("timeScaleHolder");
  int failWindow = 0;
  Time::SetTimeScale(0.15f);
  Tweens::Value(holder, 0.15f, 1.0f, 0.3f, [](float v) { Time::SetTimeScale(v); })
      .SetEase(Ease::Linear)
      .SetUnscaled()
      .SetDelay(2.0f);
  Tweens::DelayedCall(holder, 1.5f, [&] { ++failWindow; });
  for (int i = 0; i < 120; ++i) Engine::RunFrame(kFrame);  // 2 unscaled seconds, 0.3 scaled
  EXPECT_NEAR(Time::timeScale(), 0.15f, 1e-4f);
  EXPECT_EQ(failWindow, 0);
  // 18 frames are 0.3 unscaled seconds, the length of the tween that brings the scale back to 1.
  // The scaled clock has gained at most another 0.3 by now, so the 1.5 second call is still
  // waiting.
  for (int i = 0; i < 18; ++i) Engine::RunFrame(kFrame);
  EXPECT_NEAR(Time::timeScale(), 1.0f, 1e-4f);
  // Two more seconds at full scale carry the scaled clock past 1.5, and the call fires once.
  for (int i = 0; i < 120; ++i) Engine::RunFrame(kFrame);
  EXPECT_EQ(failWindow, 1);

  Time::SetTimeScale(0.0f);
  int paused = 0;
  // Even a call with no delay waits for the next step, which leaves time to kill it before it
  // runs.
  Tweens::DelayedCall(holder, 0.0f, [&] { ++paused; });
  Tweens::Kill(holder);
  Engine::RunFrame(kFrame);
  EXPECT_EQ(paused, 0);
  Tweens::DelayedCall(nullptr, 0.0f, [&] { ++paused; });
  Engine::Reset();  // kills everything with the world
  Engine::RunFrame(kFrame);
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

}  // namespace
}  // namespace engine
