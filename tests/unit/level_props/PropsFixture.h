#pragma once
// Small scenes for the props: boxes with colliders and bodies, a car body carrying a Car, the
// effect templates the props spawn, on the shared headless scene (one fixed step per frame).
#include <gtest/gtest.h>

#include <string>

#include "game/data/VehicleTables.h"
#include "game/level/LevelRuntime.h"
#include "game/level/walkers/MapPropsVehicle.h"
#include "game/level/walkers/MapPropsWalker.h"
#include "game/vehicles/Car.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"
#include "support/TestScene.h"

namespace propstest {

using testscene::kStep;

// Remembers how it died; the rest is the real car.
struct TestCar : game::Car {
  int deathReason = 0;
  void Death(int reason) override {
    if (!IsDead()) deathReason = reason;
    game::Car::Death(reason);
  }
};

// Keeps a body at a set velocity, as a motor would.
struct Driver : engine::Component {
  engine::Vector3 velocity;
  void FixedUpdate() override {
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
      engine::Vector3 v = velocity;
      v.y = rb->velocity().y;
      rb->SetVelocity(v);
    }
  }
};

struct Walker {
  game::MapPropsWalker* walker;
  engine::Animator* animator;
  engine::GameObject* skeleton;
  engine::Rigidbody* pelvis;
  engine::Rigidbody* head;
};

// A 0.6 x 1.8 x 0.6 walker standing at `pos`, with an inactive two-bone rag doll below it.
inline Walker MakeWalker(engine::Vector3 pos) {
  engine::GameObject* g = engine::GameObject::Create("walker");
  g->transform()->SetPosition(pos);
  auto* box = g->AddComponent<engine::BoxCollider>();
  box->SetSize({0.6f, 1.8f, 0.6f});
  box->SetCenter({0, 0.9f, 0});
  auto* animator = g->AddComponent<engine::Animator>();
  animator->AddParameter("walking", engine::AnimatorControllerParameterType::Bool);
  engine::GameObject* skeleton = engine::GameObject::Create("Bip001", g->transform());
  skeleton->SetActive(false);
  auto bone = [&](const char* name, float height, engine::Transform* parent) {
    engine::GameObject* b = engine::GameObject::Create(name, parent);
    b->transform()->SetPosition(pos + engine::Vector3(0, height, 0));
    b->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    return b->AddComponent<engine::Rigidbody>();
  };
  engine::Rigidbody* pelvis = bone("Bip001 Pelvis", 1.0f, skeleton->transform());
  engine::Rigidbody* head = bone("Head", 1.6f, pelvis->transform());
  auto* walker = g->AddComponent<game::MapPropsWalker>();
  return {walker, animator, skeleton, pelvis, head};
}

struct Vehicle {
  game::MapPropsVehicle* vehicle;
  engine::Rigidbody* body;
  std::vector<engine::GameObject*> pieces;
};

// A 2 x 1.5 x 4 vehicle body with three pieces whose colliders wait switched off.
inline Vehicle MakeVehicle(engine::Vector3 pos) {
  engine::GameObject* g = engine::GameObject::Create("vehicle");
  g->SetActive(false);
  g->transform()->SetPosition(pos);
  g->AddComponent<engine::BoxCollider>()->SetSize({2, 1.5f, 4});
  auto* rb = g->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  rb->SetMass(500);
  Vehicle v{g->AddComponent<game::MapPropsVehicle>(), rb, {}};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* piece = engine::GameObject::Create("piece" + std::to_string(i), g->transform());
    piece->transform()->SetPosition(pos + engine::Vector3(0, 0.5f, -1.0f + i));
    piece->AddComponent<engine::BoxCollider>()->SetEnabled(false);
    v.pieces.push_back(piece);
  }
  g->SetActive(true);
  return v;
}

class PropsTest : public testscene::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Effects are plain objects named "fx <last path part>", so tests can find where they were spawned.
    for (const char* path : {"Effect/Explode/Explode", "Effect/ITO/baozha"}) {
      engine::Resources::RegisterTemplate(path, [path](engine::Transform* parent) {
        const std::string full = path;
        return engine::GameObject::Create("fx " + full.substr(full.rfind('/') + 1), parent);
      });
    }
    attribute.m_transformEnergy = 100;
  }

  static engine::Rigidbody* Body(engine::GameObject* g, float mass = 1, bool gravity = false) {
    auto* rb = g->AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(gravity);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    return rb;
  }

  // A 2 x 1 x 4 car body. With ownCollider false the body's only collider is a child "bumper"
  // that carries no Car, like a car's bars and weapons.
  TestCar* MakeCar(engine::Vector3 pos, engine::Vector3 velocity, bool ownCollider = true, float mass = 1000,
                   bool host = false) {
    engine::GameObject* g = ownCollider ? Box("car", pos, {2, 1, 4}) : Empty("car", pos);
    g->SetLayer(10);
    if (!ownCollider) Box("bumper", pos, {2, 1, 4}, g->transform());
    engine::Rigidbody* rb = Body(g, mass);
    auto* car = g->AddComponent<TestCar>();
    car->SetIsHost(host);
    game::CarTestAccess::attribute(*car) = &attribute;
    game::CarTestAccess::rigbody(*car) = rb;
    rb->SetVelocity(velocity);
    return car;
  }

  game::CarAttributeBean attribute;
};

}  // namespace propstest
