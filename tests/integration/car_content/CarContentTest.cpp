// The car content as the game builds it: every car of the tables builds from its resources with its
// weapons and robot without a fault, drives straight and level up to its target speed, changes lane
// at speed on all its wheels, takes a boost ramp and lands upright, turns into its robot and rolls on
// as one, stands on the floor as a display car through its changes of form, falls apart into a wreck that
// rests on the road, and fires every weapon; the bullets and car props carry what their code expects; a
// robot's gun aims the robot's head and arm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/data/GameDataManager.h"
#include "game/data/VehicleTables.h"
#include "game/level/walkers/MapPropsVehicle.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarPropsDiamond.h"
#include "game/vehicles/CarPropsHpBar.h"
#include "game/vehicles/CarRankBar.h"
#include "game/vehicles/CarShow.h"
#include "game/vehicles/CarWheels.h"
#include "game/vehicles/IWheels.h"
#include "game/vehicles/RobotWheels.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Weapon.h"
#include "integration/car_content/ContentCars.h"
#include "platform/anim/TextMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"

namespace {

using contentcars::Signed;
using engine::GameObject;
using engine::Vector3;
using testcontent::FirstError;
using testscene::kStep;

class CarContentTest : public contentcars::ContentCarsTest {};

TEST_F(CarContentTest, EveryCarBuildsWithItsNodesWeaponsAndRobot) {
  const auto& data = game::GameDataManager::Instance();
  ASSERT_FALSE(data.CarContainer.getList().empty());
  for (const game::CarBean& cfg : data.CarContainer.getList()) {
    SCOPED_TRACE(cfg.prefabPath());
    engine::LogCapture cap;
    game::Car* car = Build(cfg);
    ASSERT_TRUE(car);
    EXPECT_TRUE(cap.Errors().empty()) << FirstError(cap);
    EXPECT_TRUE(car->isInit());

    // Wheels: four, or six with the third axle driving.
    int wheels = 0;
    for (const char* name : game::CarWheels::kColliderNames)
      if (car->transform()->Find(name) || car->carTruck()->Find(name)) ++wheels;
    EXPECT_TRUE(wheels == 4 || wheels == 6) << wheels;
    EXPECT_EQ(game::CarTestAccess::carAccelerateEffects(*car).size(), 2u);
    EXPECT_EQ(game::CarTestAccess::robotAccelerateEffects(*car).size(), 2u);
    EXPECT_TRUE(game::CarTestAccess::carHurtEftNode(*car));
    EXPECT_TRUE(game::CarTestAccess::robotHurtEftNode(*car));
    EXPECT_TRUE(game::CarTestAccess::bianshenFadeObj(*car));
    EXPECT_TRUE(game::CarTestAccess::colliderBody(*car));
    EXPECT_GT(game::CarTestAccess::boxCastSize(*car).x, 0.5f);
    ASSERT_TRUE(car->robotTruck());
    EXPECT_TRUE(game::CarTestAccess::robotCollider(*car));
    ASSERT_TRUE(car->robotAnimator());
    ASSERT_GT(car->robotAnimator()->layerCount(), 0);
    for (const char* state : {"run", "bianshen_in", "bianshen_in_idle"}) {
      bool found = false;
      for (const auto& s : car->robotAnimator()->layers()[0].states) found = found || s.name == state;
      EXPECT_TRUE(found) << state;
    }
    for (const char* parameter : {"SpeedValue", "TurnValue", "Run", "Mirror", "JumpState", "BianShenOut"})
      EXPECT_TRUE(car->robotAnimator()->HasParameter(parameter)) << parameter;

    // Every weapon of the row is mounted on each of its car points and in the robot's hand.
    for (int id : cfg.weaponIds()) {
      const game::WeaponBean* w = data.WeaponContainer.GetBean(id);
      ASSERT_TRUE(w) << id;
      const bool passive = w->type() == game::WeaponType::AddSpeed || w->type() == game::WeaponType::AddPower;
      const size_t mounts = passive ? 1 : w->carConnectPoints().size();
      ASSERT_TRUE(car->carWeapons().count(id)) << id;
      EXPECT_EQ(car->carWeapons().at(id).size(), mounts) << id;
      EXPECT_EQ(car->robotWeapons().count(id), passive ? 0u : 1u) << id;
    }
    engine::DestroyImmediate(car->gameObject());
  }
}

TEST_F(CarContentTest, EveryCarDrivesStraightAndLevelToItsTargetSpeed) {
  Road();
  ForEveryPlayingCar([&](game::Car& car) {
    engine::Handle<game::Car> handle = &car;
    Seconds(10);
    ASSERT_TRUE(handle) << "died on a plain road";
    const Vector3 v = car.velocity();
    const float target = car.maxRPM() * 0.05f;
    EXPECT_GT(v.z, 0.85f * target) << "target " << target;
    EXPECT_LT(v.z, 1.1f * target);
    EXPECT_NEAR(car.transform()->position().x, 0, 0.3f);
    EXPECT_NEAR(car.transform()->position().y, 0, 0.25f);
    const Vector3 e = car.transform()->eulerAngles();
    EXPECT_LT(std::fabs(Signed(e.x)), 4.0f);
    EXPECT_LT(std::fabs(Signed(e.z)), 4.0f);
    EXPECT_EQ(GroundedWheels(car), Wheels(car));
  });
}

// A lane change at race speed: the car reaches the target lane quickly and keeps all wheels on the road.
TEST_F(CarContentTest, EveryCarChangesLaneAtSpeedAndHoldsTheRoad) {
  Road();
  ForEveryPlayingCar([&](game::Car& car) {
    Seconds(4);
    for (float lane : {4.0f, -4.0f}) {
      car.SetTargetX(lane);
      float worstRoll = 0, lean = 0, arrived = -1;
      for (int i = 0; i < static_cast<int>(2.5f / kStep); ++i) {
        engine::Engine::RunFrame(kStep);
        const float roll = car.transform()->eulerAngles().z;
        worstRoll = std::max(worstRoll, std::fabs(Signed(roll)));
        lean = std::max(lean, std::fabs(Signed(car.carTruck()->localEulerAngles().z)));
        if (arrived < 0 && std::fabs(car.transform()->position().x - lane) < 0.5f) arrived = (i + 1) * kStep;
      }
      // The steering answers at once (a lane took 0.74 s when its sideways speed grew by a tyre's grip),
      // and the body leans into the turn.
      EXPECT_GT(arrived, 0);
      EXPECT_LT(arrived, lane > 0 ? 0.4f : 0.6f);
      EXPECT_GT(lean, 2.0f);
      EXPECT_NEAR(car.transform()->position().x, lane, 0.5f);
      EXPECT_LT(worstRoll, 10.0f);
      EXPECT_EQ(GroundedWheels(car), Wheels(car));
    }
  });
}

TEST_F(CarContentTest, EveryCarTakesTheRampBoostsFliesAndLandsUpright) {
  Road();
  engine::LogCapture rampCap;
  ASSERT_TRUE(engine::Resources::Instantiate("Entities/MapProps/Accelerator/Ramp"));
  GameObject* ramp = engine::GameObject::Find("Ramp");
  ASSERT_TRUE(ramp);
  ramp->transform()->SetPosition({0, 0, 80});
  ForEveryPlayingCar([&](game::Car& car) {
    bool boosted = false;
    float topY = 0;
    for (int i = 0; i < static_cast<int>(9 / kStep); ++i) {
      engine::Engine::RunFrame(kStep);
      boosted = boosted || car.isAccelerating();
      topY = std::max(topY, car.transform()->position().y);
    }
    EXPECT_TRUE(boosted);
    EXPECT_GT(topY, 1.0f);
    EXPECT_GT(car.transform()->position().z, 150);
    EXPECT_NEAR(car.transform()->position().y, 0, 0.3f);
    const Vector3 e = car.transform()->eulerAngles();
    EXPECT_LT(std::fabs(Signed(e.x)), 5.0f);
    EXPECT_LT(std::fabs(Signed(e.z)), 5.0f);
  });
}

// A car knocked off its line may meet a ramp off centre, slowly, with one of the ramp's side walls
// under its body: it must ride over it, not stand pinned against the wall's front end (a computer
// car stood there for good, and the player's car behind it with it).
TEST_F(CarContentTest, EveryCarGetsOverARampItMeetsOffCentreFromRest) {
  Road();
  GameObject* ramp = engine::Resources::Instantiate("Entities/MapProps/Accelerator/Ramp");
  ASSERT_TRUE(ramp);
  ramp->transform()->SetPosition({0, 0, 80});  // 6 long: its front at z 77
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
    SCOPED_TRACE(cfg.prefabPath());
    for (float x : {-1.9f, 1.9f}) {
      game::Car* car = Build(cfg, {x, 0, 72});
      ASSERT_TRUE(car);
      car->Play();
      car->SetTargetX(x);
      for (int i = 0; i < static_cast<int>(6 / kStep); ++i) engine::Engine::RunFrame(kStep);
      EXPECT_GT(car->transform()->position().z, 95) << "at x " << x;
      engine::DestroyImmediate(car->gameObject());
    }
  }
}

// Traffic is scenery to smash: every car that rams a parked vehicle bursts it, though all of a car's
// colliders sit on child objects of the car (the body the collider belongs to carries the car).
TEST_F(CarContentTest, EveryCarBurstsTheTrafficItRams) {
  Road();
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
    SCOPED_TRACE(cfg.prefabPath());
    GameObject* van = engine::Resources::Instantiate("Entities/MapProps/Vehicle/Van");
    ASSERT_TRUE(van);
    van->transform()->SetPosition({0, 0, 40});
    auto* traffic = van->GetComponent<game::MapPropsVehicle>();
    ASSERT_TRUE(traffic);
    traffic->Enter();
    engine::Handle<GameObject> vanHandle = van;
    game::Car* car = Build(cfg, {0, 0, 10});
    ASSERT_TRUE(car);
    car->Play();
    for (int i = 0; i < static_cast<int>(4 / kStep) && vanHandle; ++i) engine::Engine::RunFrame(kStep);
    EXPECT_FALSE(vanHandle) << "the van stood";
    for (int i = 0; i < static_cast<int>(1.5f / kStep); ++i) engine::Engine::RunFrame(kStep);
    EXPECT_GT(car->transform()->position().z, 40) << "drives on through the pieces";
    engine::DestroyImmediate(car->gameObject());
    if (vanHandle) engine::DestroyImmediate(van);
    for (GameObject* root : engine::Scene::Active().GetRootGameObjects())
      if (root->layer() == testcontent::LayerOf("Dead")) engine::DestroyImmediate(root);
  }
}

// A mine or a spike strip in the road kills the car whose body runs into it, though the car's
// colliders sit on child objects of the car. A car whose body clears the prop rolls over it on its
// wheels (wheels are ray casts and start no contact); at least one car of the content meets each prop.
TEST_F(CarContentTest, EveryCarWhoseBodyMeetsADeadlyPropDiesOnIt) {
  Road();
  for (const char* prop : {"Entities/MapProps/Dead/Mine", "Entities/MapProps/Dead/Spikes"}) {
    int met = 0;
    for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
      SCOPED_TRACE(std::string(prop) + " " + cfg.prefabPath());
      GameObject* deadly = engine::Resources::Instantiate(prop);
      ASSERT_TRUE(deadly);
      deadly->transform()->SetPosition({0, 0, 40});
      game::Car* car = Build(cfg, {0, 0, 10});
      ASSERT_TRUE(car);
      GameObject* body = game::CarTestAccess::colliderBody(*car).Get();
      ASSERT_TRUE(body);
      engine::Handle<game::Car> handle = car;
      bool died = false;
      car->onCarDead.Add([&died] { died = true; });
      car->Play();
      engine::Engine::RunFrame(kStep);
      // Heights above the road, which the car's origin and the prop's origin rest on.
      const float propTop = deadly->GetComponent<engine::Collider>()->bounds().max().y;
      const float bodyBottom =
          body->GetComponent<engine::Collider>()->bounds().min().y - car->transform()->position().y;
      const bool meets = bodyBottom < propTop;
      met += meets;
      for (int i = 0; i < static_cast<int>(4 / kStep) && !died; ++i) engine::Engine::RunFrame(kStep);
      EXPECT_EQ(died, meets) << bodyBottom << " over a prop " << propTop << " high";
      if (handle) engine::DestroyImmediate(car->gameObject());
      engine::DestroyImmediate(deadly);
      for (GameObject* root : engine::Scene::Active().GetRootGameObjects())
        if (root->layer() == testcontent::LayerOf("Dead")) engine::DestroyImmediate(root);
    }
    EXPECT_GT(met, 0) << prop;
  }
}

TEST_F(CarContentTest, EveryRobotTransformsAndRollsOn) {
  Road();
  ForEveryPlayingCar([&](game::Car& car) {
    Seconds(2);
    car.TransformToRobot(true);
    Seconds(2);
    EXPECT_TRUE(car.isRobot());
    EXPECT_TRUE(car.robotTruck()->gameObject()->activeSelf());
    EXPECT_FALSE(game::CarTestAccess::bianshenFadeObj(car)->activeSelf());
    EXPECT_EQ(GroundedWheels(car), 2);
    EXPECT_GT(car.velocity().z, 10.0f);
    EXPECT_NEAR(car.transform()->position().y, 0, 0.3f);
    // The entry animation has handed over to the running cycle.
    const std::string state = car.robotAnimator()->GetCurrentAnimatorStateInfo(0).name;
    EXPECT_TRUE(state == "run" || state == "sprint") << state;
    car.TransformToCar(true);
    Seconds(2);
    EXPECT_FALSE(car.isRobot());
    EXPECT_TRUE(car.carTruck()->gameObject()->activeSelf());
    EXPECT_GT(car.velocity().z, 10.0f);
  });
}

// The display car changes form by itself: between the forms neither body is there to stand on, and a
// car left to gravity then fell through the garage's floor and out of the picture.
TEST_F(CarContentTest, EveryDisplayCarStaysOnTheFloorThroughItsChangesOfForm) {
  Road();
  engine::GameObject* stage = GameObject::Create("CarRoot");
  stage->transform()->SetPosition({0, 0.6f, 0});
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
    SCOPED_TRACE(cfg.prefabPath());
    game::CarShow* car = game::CarShow::Create(cfg, stage->transform());
    ASSERT_NE(car, nullptr);
    Seconds(game::CarShow::kFirstChangeDelay + 3);
    EXPECT_TRUE(car->isRobot());
    EXPECT_NEAR(car->transform()->position().y, 0, 0.3f) << "the robot";
    Seconds(game::CarShow::kChangeInterval);
    EXPECT_FALSE(car->isRobot());
    EXPECT_NEAR(car->transform()->position().y, 0, 0.3f) << "the car";
    engine::DestroyImmediate(car->gameObject());
  }
}

// The wreck of each form: the car's body parts and the robot's rag-doll bones come loose, fly and come
// to rest on the road instead of falling through it.
TEST_F(CarContentTest, EveryWreckFallsApartOntoTheRoad) {
  Road();
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
    for (bool robot : {false, true}) {
      SCOPED_TRACE(cfg.prefabPath() + (robot ? " as robot" : ""));
      engine::LogCapture cap;
      game::Car* car = Build(cfg);
      ASSERT_TRUE(car);
      car->Play();
      if (robot) car->TransformToRobotDirect();
      Seconds(1);
      engine::Transform* focus = robot ? car->robotTruck() : car->carTruck()->Find("carBody");
      ASSERT_TRUE(focus);
      car->Death(1);
      Seconds(4);
      std::vector<engine::Rigidbody*> loose;
      for (GameObject* root : engine::Scene::Active().GetRootGameObjects())
        for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>(false))
          if (!body->isKinematic()) loose.push_back(body);
      EXPECT_GE(loose.size(), robot ? 7u : 8u);
      for (engine::Rigidbody* body : loose) {
        EXPECT_GT(body->transform()->position().y, -0.5f) << body->gameObject()->name();
        body->gameObject()->SetActive(false);
      }
      EXPECT_TRUE(cap.Errors().empty()) << FirstError(cap);
    }
  }
}

// The garage's display car fires every weapon at its fake target: every gun finds its muzzles, every
// bullet, flash and hit effect builds, in car form and in robot form.
TEST_F(CarContentTest, EveryWeaponFiresOnTheDisplayCar) {
  Road();
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
    for (bool robot : {false, true}) {
      SCOPED_TRACE(cfg.prefabPath() + (robot ? " as robot" : ""));
      engine::LogCapture cap;
      game::Car* car = Build(cfg, {}, /*showCase=*/true);
      ASSERT_TRUE(car);
      GameObject* go = car->gameObject();
      if (robot) car->TransformToRobotDirect();
      std::set<int> expected, fired;
      for (int id : cfg.weaponIds())
        if (const game::WeaponBean* w = game::GameDataManager::Instance().WeaponContainer.GetBean(id))
          if (w->type() == game::WeaponType::Ranged)
            expected.insert(w->bulletIds().begin(), w->bulletIds().end());
      for (int i = 0; i < static_cast<int>(6 / kStep); ++i) {
        engine::Engine::RunFrame(kStep);
        for (GameObject* root : engine::Scene::Active().GetRootGameObjects())
          for (game::Bullet* bullet : root->GetComponentsInChildren<game::Bullet>(false))
            fired.insert(bullet->cfg->id());
      }
      EXPECT_EQ(fired, expected);
      EXPECT_TRUE(cap.Errors().empty()) << FirstError(cap);
      engine::DestroyImmediate(go);
      // Shots still in the air belong to this car.
      for (GameObject* root : engine::Scene::Active().GetRootGameObjects())
        if (root->GetComponentInChildren<game::Bullet>(true)) engine::DestroyImmediate(root);
    }
  }
}

// A robot's gun turns the robot's head and its arm on the target's side towards the target while it
// attacks (the content names the animator's IK nodes; the arm's chain ends at its hand).
TEST_F(CarContentTest, ARobotAimsHeadAndGunArmAtItsTarget) {
  const game::CarBean* cfg = game::GameDataManager::Instance().CarContainer.GetBean(101);
  ASSERT_TRUE(cfg);
  int gunId = 0;
  for (int id : cfg->weaponIds())
    if (const game::WeaponBean* w = game::GameDataManager::Instance().WeaponContainer.GetBean(id))
      if (w->type() == game::WeaponType::Ranged) gunId = id;
  ASSERT_NE(gunId, 0);
  engine::LogCapture cap;
  game::Car* car = Build(*cfg, {}, /*showCase=*/true);  // its guns fire at the fake target
  ASSERT_TRUE(car);
  GameObject* go = car->gameObject();
  car->TransformToRobotDirect();
  ASSERT_TRUE(car->weaponVirtualTarget());
  car->weaponVirtualTarget()->SetLocalPosition({7, 1, 6});  // ahead on the right
  engine::Transform* robot = car->robotTruck();
  engine::Transform* head = robot->Find("Head");
  engine::Transform* arm = robot->Find("Arm_R");
  ASSERT_TRUE(head && arm);
  engine::Transform* hand = arm->Find("hand_r");
  ASSERT_TRUE(hand);
  const auto* gun = car->robotWeapons().count(gunId) ? car->robotWeapons().at(gunId).Get() : nullptr;
  ASSERT_TRUE(gun);
  auto headOff = [&] {
    const Vector3 aim = car->weaponVirtualTarget()->position() + Vector3(0, 1.2f, 0);
    return Vector3::Angle(head->forward(), aim - head->position());
  };
  auto armOff = [&] {
    const Vector3 aim = car->weaponVirtualTarget()->position() + Vector3(0, 1.2f, 0);
    return Vector3::Angle(hand->position() - arm->position(), aim - arm->position());
  };
  engine::Engine::RunFrame(kStep);
  ASSERT_FALSE(gun->isUse);
  EXPECT_GT(headOff(), 30.0f);
  EXPECT_GT(armOff(), 45.0f);
  int frames = 0;
  while (!gun->isUse && frames++ < static_cast<int>(5 / kStep)) engine::Engine::RunFrame(kStep);
  ASSERT_TRUE(gun->isUse);
  engine::Engine::RunFrame(kStep);
  EXPECT_LT(headOff(), 2.0f);
  EXPECT_LT(armOff(), 2.0f);
  EXPECT_TRUE(cap.Errors().empty()) << FirstError(cap);
  engine::DestroyImmediate(go);
}

TEST_F(CarContentTest, BulletsCarryTheBodiesTheirKindNeeds) {
  for (const game::BulletBean& b : game::GameDataManager::Instance().BulletContainer.getList()) {
    SCOPED_TRACE(b.prefabPath());
    engine::LogCapture cap;
    GameObject* go = engine::Resources::Instantiate(b.prefabPath());
    ASSERT_TRUE(go);
    EXPECT_TRUE(cap.Errors().empty()) << FirstError(cap);
    auto* collider = go->GetComponent<engine::Collider>();
    auto* body = go->GetComponent<engine::Rigidbody>();
    switch (b.type()) {
      case game::BulletType::Straight:
        EXPECT_TRUE(collider);
        EXPECT_FALSE(body);
        break;
      case game::BulletType::Tracking:
        ASSERT_TRUE(collider);
        EXPECT_TRUE(collider->isTrigger());
        break;
      case game::BulletType::Grenade:
        EXPECT_TRUE(collider);
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->isKinematic());
        break;
      case game::BulletType::Line:
        // A beam hurts on its timer; a trigger would end it at the first touch.
        EXPECT_FALSE(collider);
        EXPECT_TRUE(go->GetComponentInChildren<engine::MeshRenderer>());
        break;
    }
    engine::DestroyImmediate(go);
  }
}

TEST_F(CarContentTest, CarPropsCarryTheirNodes) {
  for (const char* path : {"Entities/Other/HpBar", "Entities/Other/RankBar", "Entities/Other/Diamonds",
                           "Entities/Other/EnergyFly"}) {
    SCOPED_TRACE(path);
    engine::LogCapture cap;
    GameObject* go = engine::Resources::Instantiate(path);
    ASSERT_TRUE(go);
    EXPECT_TRUE(cap.Errors().empty()) << FirstError(cap);
    engine::DestroyImmediate(go);
  }
  GameObject* rank = engine::Resources::Instantiate("Entities/Other/RankBar");
  ASSERT_TRUE(rank->GetComponent<game::CarRankBar>());
  ASSERT_TRUE(rank->GetComponent<game::CarRankBar>()->textObj);
  // The bar turns towards the cameras behind the cars (world -z); 3D text reads looking along its
  // own +z, so the number must point its +z the way those cameras look (world +z), or it is mirrored.
  rank->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::back));
  EXPECT_GT(rank->GetComponent<game::CarRankBar>()->textObj->transform()->forward().z, 0.99f);
  // Turned the same way, the hit-point bar's fill is nearer those cameras than its dark back plate,
  // or the plate covers it.
  {
    GameObject* hp = engine::Resources::Instantiate("Entities/Other/HpBar");
    hp->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::back));
    const engine::Transform* back = hp->transform()->Find("Back");
    const engine::Transform* fill = hp->transform()->Find("bar/Fill");
    ASSERT_TRUE(back && fill);
    EXPECT_LT(fill->position().z + 0.015f, back->position().z - 0.01f) << "fill in front of the plate";
    engine::DestroyImmediate(hp);
  }
  // The number sits in the middle of its round badge, however wide it is.
  EXPECT_EQ(rank->GetComponent<game::CarRankBar>()->textObj->anchor, engine::TextAnchor::MiddleCenter);

  // The bar rides on a car, shows on a hit and shrinks to the remaining share.
  Road();
  const game::CarBean* cfg = game::GameDataManager::Instance().CarContainer.GetBean(101);
  ASSERT_TRUE(cfg);
  game::Car* car = Build(*cfg);
  ASSERT_TRUE(car);
  GameObject* barObject = engine::Resources::Instantiate("Entities/Other/HpBar", car->transform());
  auto* hpBar = barObject->GetComponent<game::CarPropsHpBar>();
  ASSERT_TRUE(hpBar);
  ASSERT_TRUE(hpBar->bar);
  ASSERT_GT(hpBar->bar->childCount(), 0);
  EXPECT_TRUE(hpBar->bar->GetChild(0)->GetComponent<engine::MeshRenderer>());
  car->Play();
  Seconds(0.1f);
  EXPECT_FALSE(hpBar->bar->gameObject()->activeSelf());
  ASSERT_TRUE(hpBar->plate);
  EXPECT_FALSE(hpBar->plate->gameObject()->activeSelf());
  car->SubHP(car->maxHP() / 2);
  Seconds(0.5f);
  EXPECT_TRUE(hpBar->bar->gameObject()->activeSelf());
  EXPECT_NEAR(hpBar->bar->localScale().x, 0.5f, 0.05f);

  // The diamond hauler carries diamonds.
  for (const game::CarBean& c : game::GameDataManager::Instance().CarContainer.getList())
    if (c.prefabPath() == "Entities/Car/DiamondHauler") {
      GameObject* hauler = engine::Resources::Instantiate(c.prefabPath());
      EXPECT_TRUE(hauler->GetComponentInChildren<game::CarPropsDiamond>());
    }
}

}  // namespace
