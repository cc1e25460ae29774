#pragma once
// Small cars built in code on a flat road: a body on layer CarBody with a "trunk" node, wheel
// colliders and wheel models named by slot, on the shared headless scene (one fixed step per frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Layers.h"
#include "game/data/VehicleTables.h"
#include "game/level/LevelRuntime.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarWheels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"
#include "support/TestCar.h"
#include "support/TestScene.h"

namespace wheelstest {

using testscene::kStep;
inline constexpr float kHalfTrack = 0.9f;
inline constexpr float kWheelRadius = 0.35f;
inline constexpr float kTrunkZ = 0.2f;

// Wheel z by slot: front, rear, third axle.
inline constexpr float kSlotZ[game::CarWheels::maxWheelCount] = {1.4f, 1.4f, -0.2f, -0.2f, -1.6f, -1.6f};

class WheelsTest : public testscene::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    attribute.m_idleRPM = 100;
    attribute.m_maxRPM = 200;
    attribute.m_accelerateMaxRPM = 400;
    attribute.m_maxMotorTorque = 1000;
    attribute.m_accelerateMaxMotorTorque = 3000;
    attribute.m_maxBrakeTorque = 800;
    attribute.m_transformEnergy = 100;
    attribute.m_horizontalSensitivity = 1;
    attribute.m_yawSensitivity = 1;
  }

  // A road 12 wide whose top is at y = 0, from z = -50 to 250.
  static engine::GameObject* Road() { return testcar::MakeTestRoad(300, 6); }

  // A 1000 kg car at `pos` with four (or six) wheels. frozen keeps it upright and in place but
  // free to settle on its wheels.
  template <class CarT = game::Car>
  CarT* MakeCar(engine::Vector3 pos, int wheels = 4, bool frozen = true, bool host = false) {
    engine::GameObject* g = engine::GameObject::Create("car");
    g->SetActive(false);
    g->transform()->SetPosition(pos);
    g->SetLayer(game::Layers::CarBody);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize({1.8f, 0.6f, 4});
    box->SetCenter({0, 0.6f, 0});
    auto* rb = g->AddComponent<engine::Rigidbody>();
    rb->SetMass(1000);
    if (frozen)
      rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                         engine::RigidbodyConstraints::FreezePositionX |
                         engine::RigidbodyConstraints::FreezePositionZ);
    else
      rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    engine::GameObject* trunk = engine::GameObject::Create("trunk", g->transform());
    trunk->transform()->SetLocalPosition({0, 0, kTrunkZ});
    engine::GameObject* probe = engine::GameObject::Create("boxCastSize", trunk->transform());
    probe->transform()->SetLocalPosition({0, 0.6f, -kTrunkZ});
    auto* probeBox = probe->AddComponent<engine::BoxCollider>();
    probeBox->SetSize({1.8f, 1.0f, 4});
    probeBox->SetEnabled(false);
    for (int slot = 0; slot < wheels; ++slot) {
      const engine::Vector3 at{slot % 2 == 0 ? -kHalfTrack : kHalfTrack, 0.3f, kSlotZ[slot]};
      engine::GameObject* c =
          engine::GameObject::Create(game::CarWheels::kColliderNames[slot], g->transform());
      c->transform()->SetLocalPosition(at);
      auto* w = c->AddComponent<engine::WheelCollider>();
      w->radius = kWheelRadius;
      w->suspensionDistance = 0.3f;
      w->mass = 20;
      engine::GameObject* m = engine::GameObject::Create(game::CarWheels::kModelNames[slot], g->transform());
      m->transform()->SetLocalPosition(at);
    }
    auto* car = g->AddComponent<CarT>();
    car->SetIsHost(host);
    game::CarTestAccess::attribute(*car) = &attribute;
    car->SetCfg(&carRow);
    game::CarTestAccess::rigbody(*car) = rb;
    g->SetActive(true);
    return car;
  }

  static engine::WheelCollider* Wheel(game::Car* car, int slot) {
    engine::Transform* t = car->transform()->Find(game::CarWheels::kColliderNames[slot]);
    return t ? t->GetComponent<engine::WheelCollider>() : nullptr;
  }

  game::CarAttributeBean attribute;
  game::CarBean carRow;
};

}  // namespace wheelstest
