#pragma once
// Headless tests of the car props and the display car: a fresh world with a level root, fixed
// 0.02 s frames, seeded random, an in-memory preference store, and template resources for the
// effects a car and a diamond carrier create.
#include <gtest/gtest.h>

#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarAI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "support/TestCar.h"

namespace propstest {

constexpr float kFrame = 0.02f;
constexpr const char* kDiamondPath = "Entities/Other/Diamonds";

class PropsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PreferenceStore::Instance().OpenInMemory();
    engine::Random::InitState(6);
    engine::Resources::Clear();
    engine::Resources::RegisterTemplate(game::Car::kHurtSmokePath, [](engine::Transform* parent) {
      return engine::GameObject::Create("hurtsmoke", parent);
    });
    engine::Resources::RegisterTemplate(game::Car::kExplosionPath, [](engine::Transform* parent) {
      return engine::GameObject::Create("baozha", parent);
    });
    engine::Resources::RegisterTemplate(kDiamondPath, [](engine::Transform* parent) {
      return engine::GameObject::Create("diamond", parent);
    });
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Resources::Clear();
    game::GameDataManager::Instance().Clear();
  }

  game::LevelRuntime* MakeRuntime() {
    runtime = engine::GameObject::Create("LevelRoot")->AddComponent<game::LevelRuntime>();
    return runtime;
  }
  // A car standing at `position` that takes damage (its motor is on, its body stays kinematic).
  template <class C = game::CarAI>
  C* StandingCar(testcar::TestCarRows& r, engine::Vector3 position, bool robot = false) {
    C* car = testcar::MakeTestCar<C>(r, {.position = position, .robot = robot});
    car->drive = true;
    if (runtime) runtime->AddCar(car);
    return car;
  }
  // A prop of type P on its own child object of the car.
  template <class P>
  static P* AddProp(game::Car* car, const char* name = "prop") {
    return engine::GameObject::Create(name, car->transform())->AddComponent<P>();
  }

  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::RunFrame(kFrame);
  }
  static void RunSeconds(float seconds) { Run(static_cast<int>(seconds / kFrame + 0.5f)); }

  game::LevelRuntime* runtime = nullptr;
  testcar::TestCarRows hostRows;
  testcar::TestCarRows rows;
};

}  // namespace propstest
