/*
 * Builds animator controllers from JSON, with clips supplied by a lookup function. The first test
 * applies one to an animator and drives it from state to state through a parameter, checking both
 * the state name and the arm's position. The second feeds in damaged descriptions, which must give
 * no controller and a reason.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AnimFixture.h"
#include "platform/anim/AnimatorController.h"

using namespace engine;
using animtest::AnimTest;

namespace {
AnimatorController::ClipLookup Clips() {
  // Built once and shared by later calls. Being static, it needs no capture and outlives the
  // returned lambda. Other names give null, which is how the "Nope" row below is refused.
  static ClipPtr walk = animtest::SlideClip("Walk", 4.0f, 1.0f, true);
  return [](std::string_view n) { return n == "Walk" ? walk : nullptr; };
}
}  // namespace

TEST_F(AnimTest, ControllerFromJsonDrivesAnAnimator) {
  auto j = nlohmann::json::parse(R"({
    "parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Hit", "type": "trigger"}],
    "layers": [{"name": "Base Layer", "ikPass": true, "defaultState": "Stand",
      "states": [{"name": "Stand"}, {"name": "Walk", "clip": "Walk", "speed": 2}],
      "transitions": [{"from": "Stand", "to": "Walk", "duration": 0,
                       "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]}]}]})");
  std::string error;
  auto c = AnimatorController::FromJson(j, Clips(), error);
  ASSERT_TRUE(c) << error;
  auto* rig = MakeRig();
  auto* a = rig->AddComponent<Animator>();
  c->ApplyTo(*a);
  EXPECT_TRUE(a->HasParameter("Hit"));
  EXPECT_TRUE(a->layers()[0].ikPass);
  // Speed is still at its default of 0, which is not greater than 0.1, so the transition does not
  // fire.
  a->Evaluate(0.1f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Stand"));
  a->SetFloat("Speed", 0.5f);
  // With duration 0 the switch and the movement happen in the same call: 0.25 s at speed 2 is 0.5
  // s into Walk, and half of the slide to 4 is 2.
  a->Evaluate(0.25f);  // state speed 2: half of the 1 s clip
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_NEAR(Arm(rig)->localPosition().x, 2.0f, 1e-4f);
}

TEST(AnimatorControllerJson, BadInputGivesAnError) {
  const char* bad[] = {
      R"([])",
      R"({"layers": []})",
      R"({"layers": [{"states": [{"name": "A", "clip": "Nope"}]}]})",
      R"({"layers": [{"states": [{"speed": 1}]}]})",
      R"({"parameters": [{"name": "P", "type": "vector"}], "layers": [{}]})",
      R"({"layers": [{"transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "maybe"}]}]}]})",
      R"({"layers": [{"transitions": [{"from": "A"}]}]})",
      R"({"layers": [{"weight": "heavy"}]})",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(text), Clips(), error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}
