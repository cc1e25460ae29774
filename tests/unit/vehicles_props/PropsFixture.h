#pragma once
// Headless tests of the car props and the display car on the shared scene of TestScene.h (0.02 s
// frames) with their own seed, a level root, and template resources for the effects a car and a
// diamond carrier create.
#include <gtest/gtest.h>

#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarAI.h"
#include "platform/core/GameObject.h"
#include "platform/res/Resources.h"
#include "support/TestCar.h"
#include "support/TestScene.h"

namespace propstest {

constexpr float kFrame = testscene::kStep;
constexpr const char* kDiamondPath = "Entities/Other/Diamonds";

class PropsTest : public testscene::SceneTest {
 protected:
  PropsTest() : SceneTest(6) {}

  void SetUp() override {
    SceneTest::SetUp();
    testcar::RegisterCarEffects();
    engine::Resources::RegisterTemplate(kDiamondPath, [](engine::Transform* parent) {
      return engine::GameObject::Create("diamond", parent);
    });
  }
  void TearDown() override {
    SceneTest::TearDown();
    game::GameDataManager::Instance().Clear();
  }

  // A bare level root, kept in `runtime` so StandingCar registers with it.
  game::LevelRuntime* MakeRuntime() {
    runtime = engine::GameObject::Create("LevelRoot")->AddComponent<game::LevelRuntime>();
    return runtime;
  }
  // A car standing at `position` that takes damage (its motor is on, its body stays kinematic).
  template <class C = game::CarAI>
  C* StandingCar(testcar::TestCarRows& r, engine::Vector3 position, bool robot = false) {
    C* car = testcar::MakeTestCar<C>(r, {.position = position, .robot = robot});
    car->SetDrive(true);
    if (runtime) runtime->AddCar(car);
    return car;
  }
  // A prop of type P on its own child object of the car.
  template <class P>
  static P* AddProp(game::Car* car, const char* name = "prop") {
    return engine::GameObject::Create(name, car->transform())->AddComponent<P>();
  }

  static void Run(int frames) { Steps(frames); }
  static void RunSeconds(float seconds) { Seconds(seconds); }

  game::LevelRuntime* runtime = nullptr;
  testcar::TestCarRows hostRows;
  testcar::TestCarRows rows;
};

}  // namespace propstest
