/*
 * Gives the animation tests an engine reset around each test, a small three-level rig and a
 * one-curve clip whose path must match the rig's node names, because curves find their targets by
 * path.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace animtest {

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  // A root "Robot" with the child "Body" and grandchild "Body/Arm_L".
  engine::GameObject* MakeRig() {
    auto* root = engine::GameObject::Create("Robot");
    auto* body = engine::GameObject::Create("Body", root->transform());
    engine::GameObject::Create("Arm_L", body->transform());
    return root;
  }
  static engine::Transform* Arm(engine::GameObject* rig) { return rig->transform()->Find("Body/Arm_L"); }
};

// Arm_L's localPosition.x goes 0 -> `to` over `length` seconds.
inline engine::ClipPtr SlideClip(const std::string& name, float to, float length = 1.0f, bool loop = false) {
  nlohmann::json j = {
      {"name", name},
      {"loop", loop},
      {"curves",
       {{{"path", "Body/Arm_L"}, {"property", "localPosition.x"}, {"keys", {{0, 0}, {length, to}}}}}}};
  std::string error;
  auto clip = engine::AnimationClip::FromJson(j, error);
  // A failed parse is reported as a test failure but does not stop the caller. The empty clip
  // returned in that case keeps the pointer valid, so callers can use it without a null check.
  EXPECT_TRUE(clip) << error;
  return std::make_shared<engine::AnimationClip>(clip ? *clip : engine::AnimationClip{});
}

}  // namespace animtest
