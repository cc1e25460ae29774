#pragma once
// A fresh engine with the default layer table for each test, stepped at the physics rate.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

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

// A 1000 kg box car at `position` with four 0.35 m wheels at (±0.8, 0, ±1.5) and default wheel tuning.
struct FourWheelCar {
  engine::GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;
  std::vector<engine::WheelCollider*> wheels;
};
inline FourWheelCar MakeFourWheelCar(const engine::Vector3& position) {
  FourWheelCar c;
  c.car = engine::GameObject::Create("car");
  c.car->transform()->SetPosition(position);
  auto* box = c.car->AddComponent<engine::BoxCollider>();
  box->SetSize({2, 0.4f, 4});
  box->SetCenter({0, 0.3f, 0});
  c.body = c.car->AddComponent<engine::Rigidbody>();
  c.body->SetMass(1000);
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.5f, 1.5f}) {
      engine::GameObject* w = engine::GameObject::Create("wheel", c.car->transform());
      w->transform()->SetLocalPosition({x, 0, z});
      auto* wc = w->AddComponent<engine::WheelCollider>();
      wc->radius = 0.35f;
      c.wheels.push_back(wc);
    }
  return c;
}
