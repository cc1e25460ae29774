#pragma once
#include <gtest/gtest.h>

#include "game/core/IdAssginer.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSettings.h"
#include "support/TestScene.h"

namespace scenestest {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void RunFrames(int n) {
  for (int i = 0; i < n; ++i) engine::Engine::RunFrame(kFrame);
}

// Every test starts from the shared empty scene at time 0, with fresh ids and default render settings.
class SceneTest : public testscene::SceneTest {
 protected:
  void SetUp() override {
    testscene::SceneTest::SetUp();
    ResetIdsAndRendering();
  }
  void TearDown() override {
    testscene::SceneTest::TearDown();
    ResetIdsAndRendering();
  }

 private:
  static void ResetIdsAndRendering() {
    game::IdAssginer::Reset();
    engine::RenderSettings::Reset();
  }
};

}  // namespace scenestest
