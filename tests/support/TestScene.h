#pragma once
// The headless scene every physics test starts from: silent audio, no haptics, an in-memory
// preference store, a fresh engine with the default layers and gravity, the seeded random
// generator, and one fixed step per frame. A fixture whose cases were tuned on another seed passes it
// to the constructor.
#include <gtest/gtest.h>

#include <string>

#include "game/level/LevelRuntime.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"

namespace testscene {

inline constexpr float kStep = 0.02f;  // one fixed step per frame
inline constexpr unsigned kSeed = 20261223;

class SceneTest : public ::testing::Test {
 protected:
  explicit SceneTest(unsigned seed = kSeed) : seed_(seed) {}

  void SetUp() override {
    engine::AudioMixer::UseSilentDevice();
    engine::Haptics::UseNoDevice();
    engine::PreferenceStore::Instance().OpenInMemory();
    ResetWorld();
    engine::Random::InitState(seed_);
  }
  void TearDown() override { ResetWorld(); }

  static void ResetWorld() {
    engine::Engine::Reset();
    engine::Resources::Clear();
    engine::PhysicsLayers::Instance().ResetToDefaults();
    engine::Physics::SetGravity({0, -9.81f, 0});
  }

  static void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(kStep);
  }
  static void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

  // A box collider object at `pos`; the layer variant also sets its layer.
  static engine::GameObject* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size,
                                 engine::Transform* parent = nullptr) {
    engine::GameObject* g = Empty(name, pos, parent);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g;
  }
  static engine::GameObject* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size,
                                 int layer, engine::Transform* parent = nullptr) {
    engine::GameObject* g = Box(name, pos, size, parent);
    g->SetLayer(layer);
    return g;
  }
  static engine::GameObject* Empty(const std::string& name, engine::Vector3 pos,
                                   engine::Transform* parent = nullptr) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->transform()->SetPosition(pos);
    return g;
  }

  // A level root with its wreck holder, so cars and props can register and die.
  static game::LevelRuntime* MakeRuntime() {
    engine::GameObject* root = engine::GameObject::Create("LevelRoot");
    auto* runtime = root->AddComponent<game::LevelRuntime>();
    engine::GameObject* wrecks = engine::GameObject::Create("DeadModelRoot", root->transform());
    runtime->deadModelRoot = wrecks->transform();
    return runtime;
  }

 private:
  unsigned seed_;
};

}  // namespace testscene
