#pragma once
#include <gtest/gtest.h>

#include "game/core/IdAssginer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"

namespace scenestest {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void RunFrames(int n) {
  for (int i = 0; i < n; ++i) engine::Engine::RunFrame(kFrame);
}

// Every test starts from an empty scene at time 0 with fresh ids and default render settings.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

 private:
  static void ResetAll() {
    engine::Engine::Reset();
    game::IdAssginer::Reset();
    engine::RenderSettings::Reset();
  }
};

}  // namespace scenestest
