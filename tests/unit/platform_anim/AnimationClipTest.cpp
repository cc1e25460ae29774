/*
 * Parses animation clips from JSON and samples them onto the rig at chosen times. Sampling writes
 * straight to the nodes found by path below the given root, so the tests read the result back from
 * the transforms. The last test needs no nodes: it checks which inputs the parser refuses and how
 * it orders keys and picks the length.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AnimFixture.h"
#include "platform/anim/AnimationClip.h"

using namespace engine;
using animtest::AnimTest;

TEST_F(AnimTest, ClipMovesChildNodeToKeyframedValues) {
  auto j = nlohmann::json::parse(R"({
    "name": "Wave", "loop": false,
    "curves": [
      {"path": "Body/Arm_L", "property": "localPosition.y", "keys": [[0, 0], [1, 2], [2, -2]]},
      {"path": "Body/Arm_L", "property": "localEulerAngles.z", "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 90}]},
      {"path": "Body", "property": "localScale.x", "keys": [[0, 1], [2, 3]]},
      {"path": "Body", "property": "active", "keys": [[0, 1], [1.5, 0]]}
    ]})");
  std::string error;
  auto clip = AnimationClip::FromJson(j, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length, 2.0f);  // from the last key when not given

  auto* rig = MakeRig();
  Arm(rig)->SetLocalPosition({5, 0, 7});
  struct Case {
    float t, y, angleZ, scaleX;
    bool bodyActive;
  };
  // Numbers are interpolated linearly: at 1.49 the y value is 2 - 4 * 0.49 = 0.04 and the angle 45
  // * 1.49 = 67.05. The active flag is stepped instead, so the body stays on until its key at 1.5.
  // At 9 the clip is long over, and since it does not loop the last keys hold.
  for (Case c :
       {Case{0.0f, 0, 0, 1, true}, Case{0.5f, 1, 22.5f, 1.5f, true}, Case{1.49f, 0.04f, 67.05f, 2.49f, true},
        Case{1.5f, 0, 67.5f, 2.5f, false}, Case{9.0f, -2, 90, 3, false}}) {
    clip->SampleAnimation(rig->transform(), c.t);
    Transform* arm = Arm(rig);
    EXPECT_NEAR(arm->localPosition().y, c.y, 1e-4f) << c.t;
    EXPECT_FLOAT_EQ(arm->localPosition().x, 5.0f) << "unkeyed components stay";
    EXPECT_FLOAT_EQ(arm->localPosition().z, 7.0f);
    EXPECT_NEAR(arm->localEulerAngles().z, c.angleZ, 1e-2f) << c.t;
    EXPECT_NEAR(rig->transform()->Find("Body")->localScale().x, c.scaleX, 1e-4f) << c.t;
    EXPECT_EQ(rig->transform()->Find("Body")->gameObject()->activeSelf(), c.bodyActive) << c.t;
  }
}

TEST_F(AnimTest, LoopingClipWrapsAndMissingNodesAreSkipped) {
  auto clip = animtest::SlideClip("Slide", 4.0f, 2.0f, true);
  auto* root = GameObject::Create("Lonely");  // has no Body/Arm_L
  // The curve's path finds nothing below this root. The curve is skipped, and the root itself must
  // not be moved in its place.
  clip->SampleAnimation(root->transform(), 1.0f);
  EXPECT_EQ(root->transform()->localPosition(), Vector3::zero);

  auto* rig = MakeRig();
  clip->SampleAnimation(rig->transform(), 5.0f);  // 5 s wraps to 1 s
  EXPECT_NEAR(Arm(rig)->localPosition().x, 2.0f, 1e-5f);
}

TEST(AnimationClipJson, BadInputGivesAnErrorNotAClip) {
  // Each text is well-formed JSON, so the refusal comes from FromJson and not from the parse call
  // around it.
  const char* bad[] = {
      R"([1, 2])",
      R"({"name": 3})",
      R"({"loop": "yes"})",
      R"({"curves": {}})",
      R"({"curves": [{"path": "A", "property": "localPosition.w", "keys": [[0, 1]]}]})",
      R"({"curves": [{"path": "A", "property": "localPosition.x", "keys": []}]})",
      R"({"curves": [{"path": "A", "property": "localPosition.x", "keys": [[0]]}]})",
      R"({"curves": [{"path": "A", "property": "localPosition.x", "keys": [[-1, 0]]}]})",
      R"({"curves": [{"path": "A", "property": "localPosition.x", "keys": [["a", 0]]}]})",
      R"({"length": -2})",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(text), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  // The given length of 3 wins over the last key at 2. The curve has no path, which is accepted,
  // and its keys come in reverse order.
  auto clip = AnimationClip::FromJson(
      nlohmann::json::parse(
          R"({"length": 3, "curves": [{"property": "localRotation.w", "keys": [[2, 1], [0, 1]]}]})"),
      error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length, 3.0f);
  EXPECT_FLOAT_EQ(clip->curves[0].keys[0].time, 0.0f) << "keys are sorted by time";
}
