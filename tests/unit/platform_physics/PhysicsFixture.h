#pragma once
// A fresh engine with the default layer table for each test, stepped at the physics rate.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsLayers.h"

class PhysicsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PhysicsLayers::Instance().ResetToDefaults();
  }
  void TearDown() override { engine::Engine::Reset(); }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(0.02f);
  }
};
