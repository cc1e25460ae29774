#pragma once
// Small races for the weapons: a level root, still cars with a box body (a "trunk" with mount nodes,
// optionally a robot body), weapon rows built in memory, and bullet templates made of primitives.
// On the shared scene of TestScene.h without gravity, so shots and still cars stay where they are put.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "game/weapons/BattleSlowMotion.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Weapon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"
#include "support/TestScene.h"

namespace weaponstest {

using testscene::kStep;

// Cars that only stand there: no driving, steering or shoving gets in the way of the weapons.
template <class Base>
struct Still : Base {
  void Update() override {}
  void FixedUpdate() override {}
  void LateUpdate() override {}
  void OnCollisionEnter(const engine::Collision&) override {}
  void OnCollisionStay(const engine::Collision&) override {}
};
using StillHost = Still<game::CarHost>;
using StillAI = Still<game::CarAI>;

enum : int { kShotId = 1, kTrackId = 2, kGrenadeId = 3, kBeamId = 4 };

class WeaponsTest : public testscene::SceneTest {
 public:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Physics::SetGravity({0, 0, 0});
    game::GameDataManager& data = game::GameDataManager::Instance();
    data.Clear();
    data.AnythingContainer.Add(game::AnythingBean{.m_id = 3, .m_intValue = 10});
    data.AnythingContainer.Add(game::AnythingBean{.m_id = 8, .m_floatValue = 0.2f});
    AddBullet(kShotId, game::BulletType::Straight, 40, 2);
    AddBullet(kTrackId, game::BulletType::Tracking, 30, 4);
    AddBullet(kGrenadeId, game::BulletType::Grenade, 20, 3);
    AddBullet(kBeamId, game::BulletType::Line, 0, 1, 0.3f);
    RegisterShot("B/Shot", Shape::Box);
    RegisterShot("B/Grenade", Shape::Ball);
    RegisterShot("B/Beam", Shape::None);
    attribute.m_HP = 100;
    attribute.m_transformEnergy = 100;
    game::BattleSlowMotion::SetHandler(
        [this](float a, float b, float c) { slowMotions.emplace_back(a, b, c); });
  }
  void TearDown() override {
    game::BattleSlowMotion::SetHandler(nullptr);
    SceneTest::TearDown();
    game::GameDataManager::Instance().Clear();
  }

  // An empty scene between the cases of one test, still without gravity.
  static void ResetWorld() {
    SceneTest::ResetWorld();
    engine::Physics::SetGravity({0, 0, 0});
  }

  static void AddBullet(int id, game::BulletType type, float speed, float life, float interval = 0) {
    game::BulletBean b;
    b.m_id = id;
    b.m_type = type;
    b.m_prefabPath = type == game::BulletType::Grenade ? "B/Grenade"
                     : type == game::BulletType::Line  ? "B/Beam"
                                                       : "B/Shot";
    b.m_speed = speed;
    b.m_maxLifeTime = life;
    b.m_lineBulletHurtInterval = interval;
    game::GameDataManager::Instance().BulletContainer.Add(b);
  }
  // Shots are 0.4 trigger boxes, grenades balls with a body, beams bare.
  enum class Shape { Box, Ball, None };
  static void RegisterShot(const std::string& path, Shape shape) {
    engine::Resources::RegisterTemplate(path, [shape](engine::Transform* parent) {
      engine::GameObject* g = engine::GameObject::Create("shot", parent);
      if (shape == Shape::Ball) {
        g->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        g->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
      } else if (shape == Shape::Box) {
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize({0.4f, 0.4f, 0.4f});
        box->SetIsTrigger(true);  // as authored for tracking missiles
      }
      return g;
    });
  }

  // A weapon row with one level row (id = weapon id * 100) of the given damage and range.
  static game::WeaponBean AddWeapon(int id, game::WeaponType type, float effectValue,
                                    float attackDistance = 30, float attackAngle = 60) {
    game::WeaponLevelBean level;
    level.m_id = id * 100;
    level.m_effectValue = effectValue;
    level.m_scale = 1;
    level.m_attackDistance = attackDistance;
    game::GameDataManager::Instance().WeaponLevelContainer.Add(level);
    game::WeaponBean w;
    w.m_id = id;
    w.m_type = type;
    w.m_levelIds = {level.m_id};
    w.m_carCd = 1;
    w.m_robotCd = 1;
    w.m_duration = 0.5f;
    w.m_attackAngle = attackAngle;
    w.m_robotHurtAddRate = 2;
    return w;
  }
  static void Store(const game::WeaponBean& w) { game::GameDataManager::Instance().WeaponContainer.Add(w); }

  // A bare level root, kept in `runtime` so MakeCar registers with it.
  game::LevelRuntime* MakeRuntime() {
    engine::GameObject* root = engine::GameObject::Create("LevelRoot");
    runtime = root->AddComponent<game::LevelRuntime>();
    return runtime;
  }

  // A 2 x 1 x 4 body at pos with "trunk" holding the mount nodes "m0" and "m1", driving, registered.
  template <class T>
  T* MakeCar(engine::Vector3 pos) {
    engine::GameObject* g = engine::GameObject::Create("car");
    g->transform()->SetPosition(pos);
    g->SetLayer(10);
    auto* box = g->AddComponent<engine::BoxCollider>();  // origin at the bottom, as car bodies are
    box->SetSize({2, 1.5f, 4});
    box->SetCenter({0, 0.75f, 0});
    auto* rb = g->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    engine::GameObject* trunk = engine::GameObject::Create("trunk", g->transform());
    trunk->transform()->SetLocalPosition({0, 0, 0});
    for (const char* mount : {"m0", "m1"}) {
      engine::GameObject* m = engine::GameObject::Create(mount, trunk->transform());
      m->transform()->SetLocalPosition({0, 0.5f, 0});
    }
    T* car = g->AddComponent<T>();
    game::CarTestAccess::attribute(*car) = &attribute;
    game::CarTestAccess::carTruck(*car) = trunk->transform();
    car->SetMaxHP(100);
    car->SetHp(100);
    game::CarTestAccess::rigbody(*car) = rb;
    car->SetDrive(true);
    if (runtime) runtime->AddCar(car);
    cars.emplace_back(car);
    return car;
  }

  // A weapon object under the car (a muzzle "gun" 1 unit up) made into the row's kind.
  static game::Weapon* Mount(game::Car* car, const game::WeaponBean& w, bool robot = false,
                             engine::Vector3 local = {0, 0, 0}) {
    engine::GameObject* g = engine::GameObject::Create("weapon", car->transform());
    g->transform()->SetLocalPosition(local);
    engine::GameObject* muzzle = engine::GameObject::Create("gun", g->transform());
    muzzle->transform()->SetLocalPosition({0, 1, 0});
    return game::Weapon::NewWeapon(g, car, robot, w, 0, 0);
  }

  // Bullets fly under the level root; beams sit on their muzzle.
  std::vector<game::Bullet*> Bullets() const {
    std::vector<game::Bullet*> out;
    if (game::LevelRuntime::Instance)
      out = game::LevelRuntime::Instance->gameObject()->GetComponentsInChildren<game::Bullet>(true);
    for (const engine::Handle<game::Car>& car : cars)
      if (car) car->gameObject()->GetComponentsInChildren<game::Bullet>(out, true);
    return out;
  }

  game::LevelRuntime* runtime = nullptr;
  std::vector<engine::Handle<game::Car>> cars;
  game::CarAttributeBean attribute;
  std::vector<std::tuple<float, float, float>> slowMotions;
};

}  // namespace weaponstest
