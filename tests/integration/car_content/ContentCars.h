#pragma once
// The cars of the content, built the way the battle builds them, on a plain road of the levels' block
// length.
#include <string>
#include <type_traits>

#include "game/data/GameDataManager.h"
#include "game/data/VehicleTables.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"
#include "support/TestContent.h"

namespace contentcars {

// An Euler angle in -180..180.
inline float Signed(float angle) { return angle > 180 ? angle - 360 : angle; }

class ContentCarsTest : public testcontent::ContentTest {
 protected:
  // A flat road on layer Road, top face at y = 0, on wide ground, of 40-unit blocks as the levels lay it
  // (one very long box makes the wheels' ground rays miss now and then).
  static void Road() {
    for (int i = 0; i < 25; ++i) {
      Box("road", {0, -0.5f, -20.0f + 40.0f * i}, {12, 1, 40.2f}, testcontent::LayerOf("Road"));
      Box("ground", {0, -0.6f, -20.0f + 40.0f * i}, {200, 1, 40});
    }
  }

  // The car of `cfg` built the way the battle builds one: resource, car component, top level, Init;
  // a display car (`showCase`) aims at its own fake target.
  template <class C = game::Car>
  static C* Build(const game::CarBean& cfg, engine::Vector3 position = {}, bool showCase = false) {
    engine::GameObject* go = engine::Resources::Instantiate(cfg.prefabPath());
    if (!go) return nullptr;
    go->transform()->SetPosition(position);
    auto* car = go->AddComponent<C>();
    car->SetCfg(&cfg);
    game::CarTestAccess::isShowCase(*car) = showCase;
    car->SetIsHost(std::is_base_of_v<game::CarHost, C>);
    car->SetAttribute(-1);
    car->SetGaiLiangAttribute(1);
    car->Init();
    return car;
  }

  // Calls drive(car) with a freshly built and playing car of every car row in turn; each car must log no
  // error and is removed afterwards.
  template <class F>
  static void ForEveryPlayingCar(F drive) {
    for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
      SCOPED_TRACE(cfg.prefabPath() + " / " + cfg.robotPrefabPath());
      engine::LogCapture cap;
      game::Car* car = Build(cfg);
      ASSERT_TRUE(car);
      engine::Handle<game::Car> handle = car;
      car->Play();
      drive(*car);
      EXPECT_TRUE(cap.Errors().empty()) << testcontent::FirstError(cap);
      if (handle) engine::DestroyImmediate(car->gameObject());
    }
  }

  static int GroundedWheels(const game::Car& car) {
    int n = 0;
    for (auto* w : car.gameObject()->GetComponentsInChildren<engine::WheelCollider>(false))
      if (w->isGrounded()) ++n;
    return n;
  }
  static int Wheels(const game::Car& car) {
    return static_cast<int>(car.gameObject()->GetComponentsInChildren<engine::WheelCollider>(false).size());
  }
};

}  // namespace contentcars
