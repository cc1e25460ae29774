// IK goals on a node rig: a head that looks at a point and an arm chain that points its hand at a
// goal, blended by weight, limited by the clamp, cleared every frame and never piling up.
#include <gtest/gtest.h>

#include <functional>

#include "AnimFixture.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/res/Prefab.h"

namespace animtest {
namespace {

using engine::Animator;
using engine::AvatarIKGoal;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Hands the IK callback to a function each test can swap, since goals count only when set while
// the pass runs. It looks up the Animator on its own object, so both components must sit on the
// same node. With no function set the pass leaves every goal untouched.
class IkSetter : public engine::Component {
 public:
  std::function<void(Animator&)> onIk;
  void OnAnimatorIK(int) override {
    if (onIk) onIk(*GetComponent<Animator>());
  }
};

// The layer must have ikPass on for the callback to come, and its one state has no clip, so no
// curve moves the nodes and each rotation seen comes from IK. At rest the arm pivot is at (-1, 1,
// 0) and the hand at (-1, 0, 0).
class AnimatorIkTest : public AnimTest {
 protected:
  // "Robot" with a "Head" 2 up and a left arm "ArmL" whose "Hand" hangs 1 below it.
  void SetUp() override {
    AnimTest::SetUp();
    rig = engine::GameObject::Create("Robot");
    engine::GameObject::Create("Head", rig->transform())->transform()->SetLocalPosition({0, 2, 0});
    auto* arm = engine::GameObject::Create("ArmL", rig->transform());
    arm->transform()->SetLocalPosition({-1, 1, 0});
    engine::GameObject::Create("Hand", arm->transform())->transform()->SetLocalPosition({0, -1, 0});
    animator = rig->AddComponent<Animator>();
    engine::AnimatorLayer layer;
    layer.ikPass = true;
    layer.states = {{"Idle", nullptr, 1.0f, true}};
    animator->SetLayers({layer});
    animator->lookAtNode = "Head";
    animator->leftHandNode = "ArmL";
    setter = rig->AddComponent<IkSetter>();
  }
  Transform* Node(const char* path) const { return rig->transform()->Find(path); }
  // World direction from the arm's pivot to the hand, scaled to length 1. At rest it is (0, -1,
  // 0), which the tests compare with Vector3::down.
  Vector3 HandDir() const { return (Node("ArmL/Hand")->position() - Node("ArmL")->position()).normalized(); }

  engine::GameObject* rig = nullptr;
  Animator* animator = nullptr;
  IkSetter* setter = nullptr;
};

TEST_F(AnimatorIkTest, HandPointsAtItsGoalByWeightEveryFrameWithoutPilingUp) {
  float weight = 1.0f;
  setter->onIk = [&weight](Animator& a) {
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, weight);
    // The goal lies 5 straight ahead of the arm pivot at (-1, 1, 0), so full weight gives exactly
    // forward. The arm is only 1 long, so the hand points at the goal without reaching it.
    a.SetIKPosition(AvatarIKGoal::LeftHand, {-1, 1, 5});
  };
  animator->Evaluate(0.02f);
  EXPECT_LT(Vector3::Distance(HandDir(), Vector3::forward), 1e-4f);
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);

  weight = 0.5f;  // halfway from hanging down to forward, frame after frame
  // Down and forward are 90 degrees apart, so half weight gives 45. If a pass started from the
  // previous result instead of the pose, 45 would become 67.5 on the next frame.
  for (int frame = 0; frame < 3; ++frame) {
    animator->Evaluate(0.02f);
    EXPECT_NEAR(Vector3::Angle(HandDir(), Vector3::down), 45.0f, 0.05f) << frame;
  }

  setter->onIk = nullptr;  // goals last one pass: the arm falls back to its pose
  animator->Evaluate(0.02f);
  EXPECT_LT(Vector3::Distance(HandDir(), Vector3::down), 1e-4f);
  // The weight reads 1 after the first Evaluate above and 0 here, so a goal stays readable after
  // its own pass and is dropped by the next one.
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

TEST_F(AnimatorIkTest, GoalsSetOutsideTheIkPassDoNothing) {
  animator->SetLookAtWeight(1.0f);
  // The point is level with the head and off to its side, so an applied goal would turn the head
  // by 90 degrees and could not be missed.
  animator->SetLookAtPosition({5, 2, 0});
  animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
  animator->SetIKPosition(AvatarIKGoal::LeftHand, {-1, 1, 5});
  animator->Evaluate(0.02f);
  EXPECT_EQ(Node("Head")->forward(), Vector3::forward);
  EXPECT_LT(Vector3::Distance(HandDir(), Vector3::down), 1e-4f);
}

TEST_F(AnimatorIkTest, HeadLooksAtThePointWithinTheClamp) {
  // The head sits at (0, 2, 0), so (3, 2, 0) is 90 degrees to the side and (0, 5, 3) is 45 degrees
  // up. The point behind needs 180 degrees: clamp 0.5 stops the turn at 90, clamp 0 lets it go all
  // the way.
  struct Case {
    Vector3 at;
    float weight, clamp, angle;  // expected turn from forward, degrees
  };
  for (const Case& c :
       {Case{{3, 2, 0}, 1, 0.5f, 90}, Case{{3, 2, 0}, 0.5f, 0.5f, 45}, Case{{0, 2, -5}, 1, 0.5f, 90},
        Case{{0, 2, -5}, 1, 0, 180}, Case{{0, 5, 3}, 1, 0.5f, 45}, Case{{3, 2, 0}, 0, 0.5f, 0}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.at.x << "," << c.at.y << "," << c.at.z << " w " << c.weight << " clamp " << c.clamp);
    setter->onIk = [&c](Animator& a) {
      a.SetLookAtWeight(c.weight, 0, 1, 0, c.clamp);
      a.SetLookAtPosition(c.at);
    };
    animator->Evaluate(0.02f);
    const Vector3 fwd = Node("Head")->forward();
    EXPECT_NEAR(Vector3::Angle(fwd, Vector3::forward), c.angle, 0.05f);
    const Vector3 toPoint = c.at - Node("Head")->position();
    // At 180 degrees, forward and the point lie on one line and define no plane. With partial
    // weight only the angle is checked.
    if (c.weight == 1 && c.angle < 179) {  // turned in the plane of forward and the point
      EXPECT_NEAR(Vector3::Dot(fwd, Vector3::Cross(Vector3::forward, toPoint).normalized()), 0.0f, 1e-4f);
      // For the point behind, clamped to a 90 degree turn, this product is about 0, so the bound
      // sits just below zero to allow for rounding.
      EXPECT_GT(Vector3::Dot(fwd, toPoint), -1e-4f);
    }
  }
}

// Pointing turns the arm and carries the hand along, so the grip has to be applied afterwards to
// end up as the hand's world rotation. Turning the hand about its own pivot does not move it, so
// the arm still points forward.
TEST_F(AnimatorIkTest, RotationGoalTurnsTheChainEndAfterThePointing) {
  const Quaternion grip = Quaternion::Euler(0, 90, 0);
  setter->onIk = [&grip](Animator& a) {
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    a.SetIKPosition(AvatarIKGoal::LeftHand, {-1, 1, 5});
    a.SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
    a.SetIKRotation(AvatarIKGoal::LeftHand, grip);
  };
  animator->Evaluate(0.02f);
  EXPECT_LT(Vector3::Distance(HandDir(), Vector3::forward), 1e-4f);
  EXPECT_LT(Quaternion::Angle(Node("ArmL/Hand")->rotation(), grip), 0.05f);
  EXPECT_LT(Quaternion::Angle(animator->GetIKRotation(AvatarIKGoal::LeftHand), grip), 0.05f);
}

TEST_F(AnimatorIkTest, GoalsWithoutANodeAreIgnoredAndAWrongPathIsToldOnce) {
  animator->leftHandNode = "Missing/Arm";
  setter->onIk = [](Animator& a) {
    // Only the left hand has a path, and it leads nowhere. The other two goals have no path set
    // and must stay silent, so two passes over three goals still log one error.
    for (const AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot}) {
      a.SetIKPositionWeight(g, 1);
      a.SetIKPosition(g, {0, 0, 9});
    }
  };
  engine::LogCapture cap;
  animator->Evaluate(0.02f);
  animator->Evaluate(0.02f);
  ASSERT_EQ(cap.Errors().size(), 1u) << ::testing::PrintToString(cap.Errors());
  EXPECT_TRUE(cap.Contains("Missing/Arm"));
  EXPECT_LT(Vector3::Distance(HandDir(), Vector3::down), 1e-4f);
}

// The prefab has none of the named nodes, yet creating it logs no error: the paths are stored as
// plain text and not looked up at that point.
TEST_F(AnimTest, IkNodesComeFromContentFields) {
  engine::RegisterAnimComponents();
  auto prefab = engine::PrefabTemplate::Parse(R"({"name": "Robot", "components": [
    {"type": "Animator", "fields": {"lookAtNode": "Body/Head", "leftHandNode": "Body/ArmL",
      "rightHandNode": "Body/ArmR", "leftFootNode": "LegL", "rightFootNode": "LegR"}}]})",
                                              "robot");
  ASSERT_NE(prefab, nullptr);
  engine::LogCapture cap;
  engine::GameObject* robot = prefab->Instantiate(nullptr, {});
  ASSERT_NE(robot, nullptr);
  EXPECT_TRUE(cap.Errors().empty()) << ::testing::PrintToString(cap.Errors());
  auto* a = robot->GetComponent<Animator>();
  EXPECT_EQ(a->lookAtNode, "Body/Head");
  EXPECT_EQ(a->leftHandNode, "Body/ArmL");
  EXPECT_EQ(a->rightHandNode, "Body/ArmR");
  EXPECT_EQ(a->leftFootNode, "LegL");
  EXPECT_EQ(a->rightFootNode, "LegR");
}

}  // namespace
}  // namespace animtest
