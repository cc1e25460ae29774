/*
 * Instantiates the built LevelRoot and checks that its camera rig is fully wired, then runs that
 * rig through showcase, chase, shake and end view. The wiring checks come first and mostly assert,
 * because the cycle afterwards dereferences what they found.
 */
#include <gtest/gtest.h>

#include "game/battle/FollowCamera.h"
#include "game/level/LevelRuntime.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/res/Prefab.h"
#include "platform/res/Resources.h"
#include "support/TestContent.h"
#include "support/TestScene.h"

using namespace engine;
using game::FollowCamera;

namespace {

// The rig as the level content ships it must give the camera code everything it looks for.
class ShippedRigTest : public testscene::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // A fatal failure inside the helper returns only from the helper; this wrapper ends SetUp as
    // well.
    ASSERT_NO_FATAL_FAILURE(testcontent::UseBuiltContent());
  }
};

TEST_F(ShippedRigTest, LevelRootCarriesAWiredRigAndTheMainCamera) {
  LogCapture cap;
  GameObject* root = Resources::Instantiate("LevelRoot");
  ASSERT_TRUE(root);
  // The message is evaluated only when the check fails, so there is a first error to print by
  // then.
  EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
  auto* runtime = root->GetComponent<game::LevelRuntime>();
  ASSERT_TRUE(runtime);
  ASSERT_TRUE(runtime->cameraRoot);
  FollowCamera* rig = runtime->cameraRoot->gameObject()->GetComponent<FollowCamera>();
  ASSERT_TRUE(rig);
  EXPECT_EQ(FollowCamera::Instance.Get(), rig);
  ASSERT_TRUE(rig->cameraNode());
  ASSERT_TRUE(rig->shakeCamAnim);
  EXPECT_GT(rig->shakeCamAnim->GetClipCount(), 0);
  ASSERT_TRUE(rig->breathAnimation());
  EXPECT_GT(rig->breathAnimation()->GetClipCount(), 0);
  Camera* main = Camera::main();
  ASSERT_TRUE(main);
  EXPECT_EQ(main->transform(), rig->cameraNode());
  // The camera must hang below the shake node, or the shake clip would play without moving the
  // view.
  EXPECT_TRUE(main->transform()->IsChildOf(rig->shakeCamAnim->transform()));

  // The whole cycle on the shipped rig: showcase, chase, shake, end view.
  rig->SetFollowPara(std::nullopt, std::nullopt);
  rig->StartShowPlayer();
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0f / 60);
  rig->StartRun();
  rig->Shake();
  EXPECT_TRUE(rig->shakeCamAnim->isPlaying());
  // About 1.17 s, enough for the camera to finish its glide to the local origin.
  for (int i = 0; i < 70; ++i) Engine::RunFrame(1.0f / 60);
  EXPECT_LT(rig->cameraNode()->localPosition().magnitude(), 1e-3f);
  rig->ChangeToEndView(321);
  // 0.75 s, longer than the delay before the end view.
  for (int i = 0; i < 45; ++i) Engine::RunFrame(1.0f / 60);
  EXPECT_TRUE(rig->isEnd);
  EXPECT_FLOAT_EQ(rig->transform()->position().z, 321);
}

}  // namespace
