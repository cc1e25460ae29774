#pragma once
// A level built from tiny in-code templates: blocks are empty objects, props are TestProp (or the real
// finish line), cars are bare CarHost/CarAI components moved by hand between frames. On the shared
// scene of TestScene.h with frames of 1/60 s, a seed of its own and a content directory per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Utils.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/level/props/MapPropsEnd.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"
#include "support/TestDir.h"
#include "support/TestScene.h"

namespace leveltest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr unsigned kLevelSeed = 7;

// Notes when it wakes; its kind and removal offset are set by the template that makes it.
class TestProp : public game::MapProps {
 public:
  game::MapPropsType kind = game::MapPropsType::Obstacle;
  float zExtra = 0;  // added to the removal z, like an obstacle's late removal
  int enterCount = 0;
  static inline std::vector<float> wakeOrder;  // z of each prop as it woke

  game::MapPropsType type() const override { return kind; }
  float localZ() const override { return MapProps::localZ() + zExtra; }
  void Enter() override {
    MapProps::Enter();
    ++enterCount;
    wakeOrder.push_back(transform()->position().z);
  }
};

inline game::LevelSceneConfig::PropsInfo Prop(std::string path, float z, float x = 0) {
  game::LevelSceneConfig::PropsInfo p;
  p.path = std::move(path);
  p.pos = {x, 0, z};
  return p;
}

// Blocks of `len` laid end to end from z = 0.
inline std::vector<game::LevelSceneConfig::BlockInfo> Blocks(int count, float len) {
  std::vector<game::LevelSceneConfig::BlockInfo> out;
  for (int i = 0; i < count; ++i) out.push_back({"T/Block", static_cast<float>(i) * len, len});
  return out;
}

class LevelTest : public testscene::SceneTest {
 protected:
  LevelTest() : SceneTest(kLevelSeed) {}

  void SetUp() override {
    SceneTest::SetUp();
    ResetLevelGlobals();
    dir_ = testsupport::FreshTestDir("level");
    std::filesystem::create_directories(dir_ / "res" / "Levels");
    engine::Resources::SetContentRoot(dir_);
    RegisterTemplates();
    attr_.m_transformEnergy = 100;
  }
  void TearDown() override {
    SceneTest::TearDown();
    ResetLevelGlobals();
    engine::PreferenceStore::Instance().Close();
    game::GameDataManager::Instance().Clear();
    std::filesystem::remove_all(dir_);
  }

  // An empty world between the cases of one test, seeded again.
  static void ResetWorld() {
    SceneTest::ResetWorld();
    ResetLevelGlobals();
    engine::Random::InitState(kLevelSeed);
  }
  static void ResetLevelGlobals() {
    engine::Shader::ResetGlobals();
    engine::RenderSettings::Reset();
    TestProp::wakeOrder.clear();
  }

  static void RegisterTemplates() {
    using engine::GameObject;
    using engine::Transform;
    engine::Resources::RegisterTemplate(
        "T/Block", [](Transform* parent) { return GameObject::Create("block", parent); });
    auto prop = [](auto setup) {
      return [setup](Transform* parent) {
        GameObject* go = GameObject::Create("prop", parent);
        setup(*go->AddComponent<TestProp>());
        return go;
      };
    };
    engine::Resources::RegisterTemplate("T/Prop", prop([](TestProp&) {}));
    engine::Resources::RegisterTemplate("T/Keep", prop([](TestProp& p) { p.autoDestory = false; }));
    engine::Resources::RegisterTemplate("T/Late", prop([](TestProp& p) { p.zExtra = 150; }));
    engine::Resources::RegisterTemplate("T/Start",
                                        prop([](TestProp& p) { p.kind = game::MapPropsType::AIStartPoint; }));
    engine::Resources::RegisterTemplate("T/End", [](Transform* parent) {
      GameObject* go = GameObject::Create("end", parent);
      go->AddComponent<game::MapPropsEnd>();
      return go;
    });
    engine::Resources::RegisterTemplate(
        "T/Plain", [](Transform* parent) { return GameObject::Create("plain", parent); });
  }

  // Writes the layout text "Levels/<name>" and returns a level row naming it.
  game::LevelBean WriteLayout(const std::string& name, const std::string& text, int id = 1) {
    std::ofstream(dir_ / "res" / "Levels" / (name + ".json"), std::ios::binary) << text;
    game::LevelBean level;
    level.m_id = id;
    level.m_configPath = "Levels/" + name;
    return level;
  }
  game::LevelBean WriteLayout(const std::string& name, const game::LevelSceneConfig& layout) {
    return WriteLayout(name, layout.ToJson());
  }

  // A fresh level root with its runtime, loaded with `level`.
  game::LevelRuntime* MakeLevel(const game::LevelBean& level, const game::ThemeBean& theme = {}) {
    engine::GameObject* root = engine::GameObject::Create("LevelRoot");
    game::LevelRuntime* rt = root->AddComponent<game::LevelRuntime>();
    rt->Load(level, theme, false);
    return rt;
  }
  game::LevelRuntime* MakeLevel(const game::LevelSceneConfig& layout) {
    return MakeLevel(WriteLayout("level", layout));
  }

  template <class C>
  C* AddCar(game::LevelRuntime* rt, float z, float x = 0) {
    engine::GameObject* go =
        engine::GameObject::Create(std::is_same_v<C, game::CarHost> ? "host" : "ai", rt->transform());
    go->transform()->SetLocalPosition({x, 0, z});
    C* car = go->AddComponent<C>();
    game::CarTestAccess::attribute(*car) = &attr_;
    rt->AddCar(car);
    return car;
  }

  static void MoveTo(game::Car* car, float z) {
    engine::Vector3 p = car->transform()->localPosition();
    p.z = z;
    car->transform()->SetLocalPosition(p);
  }
  static void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::RunFrame(kFrame);
  }

  std::filesystem::path dir_;
  game::CarAttributeBean attr_;
};

}  // namespace leveltest
