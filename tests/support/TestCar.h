#pragma once
// A small car built in code for tests: the body (Rigidbody + BoxCollider on layer CarBody) with the
// named nodes a car resource carries ("trunk" with "bodyCollider", "carBody"/"mainBody",
// "accelerate", "boxCastSize"; "headerCheckPos"/"rearCheckPos"; four wheel colliders), optionally a
// robot body with its two wheels and the morph-effect node. The table rows live in the returned
// TestCarRows, which must outlive the car.
//
//   testcar::TestCarRows rows;
//   rows.attribute.m_maxRPM = 400;
//   auto* car = testcar::MakeTestCar<game::CarHost>(rows, {.position = {0, 1, 0}});
//   car->Play();
#include <memory>
#include <string>

#include "game/core/Layers.h"
#include "game/data/VehicleTables.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarWheels.h"
#include "game/vehicles/RobotWheels.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"

namespace testcar {

struct TestCarRows {
  game::CarBean cfg;
  game::CarAttributeBean attribute;
  game::CarRemouldBean remould;
  bool useRemould = false;

  TestCarRows() {
    cfg.m_id = 9001;
    attribute.m_HP = 100;
    attribute.m_idleRPM = 200;
    attribute.m_maxRPM = 400;  // 20 units/s
    attribute.m_accelerateMaxRPM = 800;
    attribute.m_maxMotorTorque = 1500;
    attribute.m_accelerateMaxMotorTorque = 3000;
    attribute.m_maxBrakeTorque = 3000;
    attribute.m_accelerateDuration = 1;
    attribute.m_accelerateSprintForce = 8;
    attribute.m_yawSensitivity = 1;
    attribute.m_horizontalSensitivity = 1;
    attribute.m_transformEnergy = 100;
    attribute.m_robotTime = 5;
  }
};

struct TestCarOptions {
  engine::Vector3 position{0, 1, 0};
  float mass = 1000;
  bool robot = false;        // robot body, its wheels and "bianshen_fade" (with an animator)
  bool wheelModels = false;  // a wheel model node beside each wheel collider, named by slot
  bool init = true;          // false: nodes only, Init not called
};

inline engine::GameObject* AddNode(const char* name, engine::Transform* parent,
                                   const engine::Vector3& local = {}) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

inline void AddWheel(const char* name, engine::Transform* parent, const engine::Vector3& local) {
  engine::GameObject* go = AddNode(name, parent, local);
  go->SetLayer(game::Layers::Wheel);
  auto* wheel = go->AddComponent<engine::WheelCollider>();
  wheel->radius = 0.35f;
  wheel->suspensionDistance = 0.2f;
}

// One animation layer of clip-less states with these names.
inline engine::AnimatorLayer StatesLayer(std::initializer_list<const char*> names) {
  engine::AnimatorLayer layer;
  for (const char* name : names) {
    engine::AnimatorState state;
    state.name = name;
    layer.states.push_back(state);
  }
  return layer;
}

// Builds the nodes of a car under a new object; no car component yet.
inline engine::GameObject* MakeTestCarObject(const TestCarOptions& options) {
  engine::GameObject* root = engine::GameObject::Create("testCar");
  root->transform()->SetPosition(options.position);
  root->SetLayer(game::Layers::CarBody);
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->SetMass(options.mass);
  root->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 0.6f, 4});
  engine::Transform* trunk = AddNode("trunk", root->transform())->transform();
  AddNode("bodyCollider", trunk);
  engine::Transform* carBody = AddNode("carBody", trunk)->transform();
  AddNode("mainBody", carBody)->AddComponent<engine::BoxCollider>()->SetSize({1.6f, 0.5f, 3.6f});
  AddNode("door", carBody, {0.9f, 0, 0})->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.4f, 1});
  engine::Transform* accelerate = AddNode("accelerate", trunk, {0, 0, -2})->transform();
  AddNode("flame_l", accelerate, {-0.5f, 0, 0});  // boost flame anchors
  AddNode("flame_r", accelerate, {0.5f, 0, 0});
  AddNode("smokePoint", trunk, {0, 0.5f, 1});
  AddNode("boxCastSize", trunk)->AddComponent<engine::BoxCollider>()->SetSize({2, 20, 4});
  AddNode("headerCheckPos", root->transform(), {0, 0, 2});
  AddNode("rearCheckPos", root->transform(), {0, 0, -2});
  const auto& names = game::CarWheels::kColliderNames;
  AddWheel(names[0], root->transform(), {-0.8f, -0.1f, 1.4f});
  AddWheel(names[1], root->transform(), {0.8f, -0.1f, 1.4f});
  AddWheel(names[2], root->transform(), {-0.8f, -0.1f, -1.4f});
  AddWheel(names[3], root->transform(), {0.8f, -0.1f, -1.4f});
  if (options.wheelModels)
    for (int slot = 0; slot < 4; ++slot)
      AddNode(game::CarWheels::kModelNames[slot], root->transform(),
              root->transform()->Find(names[slot])->localPosition());
  if (options.robot) {
    engine::Transform* fade = AddNode("bianshen_fade", root->transform())->transform();
    auto* animator = fade->gameObject()->AddComponent<engine::Animator>();
    animator->AddParameter("MultSpeed", engine::AnimatorControllerParameterType::Float, 1);
    animator->SetLayers({StatesLayer({"bianshen", "bianshen_idle"})});
  }
  return root;
}

// A robot body for Car::Init to take (set as car->robotTruck before Init).
inline engine::GameObject* MakeTestRobotBody() {
  engine::GameObject* robot = engine::GameObject::Create("testRobot");
  robot->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 2, 1.2f});
  auto* animator = robot->AddComponent<engine::Animator>();
  animator->AddParameter("SpeedValue", engine::AnimatorControllerParameterType::Float);
  animator->AddParameter("TurnValue", engine::AnimatorControllerParameterType::Float);
  animator->AddParameter("Run", engine::AnimatorControllerParameterType::Bool);
  animator->AddParameter("Mirror", engine::AnimatorControllerParameterType::Bool);
  animator->AddParameter("JumpState", engine::AnimatorControllerParameterType::Int);
  animator->AddParameter("BianShenOut", engine::AnimatorControllerParameterType::Bool);
  animator->SetLayers({StatesLayer({"run", "bianshen_in", "bianshen_in_idle"})});
  AddNode("smokePoint", robot->transform(), {0, 1.5f, 0});
  engine::GameObject* bone = AddNode("Bip001", robot->transform(), {0, 1, 0});  // the rag doll's one bone
  bone->AddComponent<engine::Rigidbody>();
  bone->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  const auto& names = game::RobotWheels::kColliderNames;
  AddWheel(names[0], robot->transform(), {-0.5f, 0, 0});
  AddWheel(names[1], robot->transform(), {0.5f, 0, 0});
  return robot;
}

template <class C = game::Car>
C* MakeTestCar(TestCarRows& rows, const TestCarOptions& options = {}) {
  engine::GameObject* root = MakeTestCarObject(options);
  C* car = root->AddComponent<C>();
  car->SetCfg(&rows.cfg);
  game::CarTestAccess::initLevel(*car) = 1;
  car->SetAttributeRow(&rows.attribute);
  game::CarTestAccess::gaiLiangAttribute(*car) = rows.useRemould ? &rows.remould : nullptr;
  if (options.robot) game::CarTestAccess::robotTruck(*car) = MakeTestRobotBody()->transform();
  if (options.init) car->Init();
  return car;
}

// Stand-ins for the effects a car spawns: the hurt smoke (a particle system) and the explosion.
inline void RegisterCarEffects() {
  engine::Resources::RegisterTemplate(game::Car::kHurtSmokePath, [](engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("hurtsmoke", parent);
    go->AddComponent<engine::ParticleSystem>();
    return go;
  });
  engine::Resources::RegisterTemplate(game::Car::kExplosionPath, [](engine::Transform* parent) {
    return engine::GameObject::Create("baozha", parent);
  });
}

// A static road box on layer "Road": top face at y = 0, from z = -50 to z = length - 50.
inline engine::GameObject* MakeTestRoad(float length = 1000, float halfWidth = 8) {
  engine::GameObject* road = engine::GameObject::Create("testRoad");
  road->SetLayer(8);
  road->transform()->SetPosition({0, -0.5f, length * 0.5f - 50});
  road->AddComponent<engine::BoxCollider>()->SetSize({halfWidth * 2, 1, length});
  return road;
}

}  // namespace testcar
