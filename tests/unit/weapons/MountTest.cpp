// Mounting weapons on the car body and the robot, and the support weapons' bonuses.
#include "game/weapons/AddMotorWeapon.h"
#include "game/weapons/AddSpeedWeapon.h"
#include "game/weapons/DefenseWeapon.h"
#include "game/weapons/RemoteWeapon.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "support/CarTestAccess.h"
#include "unit/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

// Both model paths lead to the same small template, so the tests tell the car copy and the robot
// copy apart by their parent and flags, not by their shape.
class MountTest : public WeaponsTest {
 public:
  void SetUp() override {
    WeaponsTest::SetUp();
    for (const char* path : {"W/Car", "W/Robot"}) {
      engine::Resources::RegisterTemplate(path, [](engine::Transform* parent) {
        engine::GameObject* g = engine::GameObject::Create("model", parent);
        // The "part" child lets a test check that a layer reaches below the model's root, and
        // "gun" is the name the ranged rows give as their fire point.
        engine::GameObject::Create("part", g->transform());
        engine::GameObject::Create("gun", g->transform());
        return g;
      });
    }
  }
  // A car with a robot body holding the hands "L" and "R".
  game::Car* MakeRobotCar(float x = 0) {
    game::Car* car = MakeCar<StillHost>({x, 0, 0});
    engine::GameObject* robot = engine::GameObject::Create("robot", car->transform());
    engine::GameObject::Create("L", robot->transform())->transform()->SetLocalPosition({-1, 1, 0});
    engine::GameObject::Create("R", robot->transform())->transform()->SetLocalPosition({1, 1, 0});
    // The car knows its robot body only through this field. A car from plain MakeCar lacks it,
    // which the test of bad mounts relies on to get the missing hand logged.
    game::CarTestAccess::robotTruck(*car) = robot->transform();
    return car;
  }
  static game::WeaponBean Modelled(int id, game::WeaponType type, float value,
                                   std::vector<std::string> mounts) {
    // The row is edited as a local copy, so it has to be stored again at the end; otherwise a car
    // looking the weapon up by id would not see the paths and mounts set here.
    game::WeaponBean w = AddWeapon(id, type, value);
    w.m_inCarPrefabPath = "W/Car";
    w.m_inRobotPrefabPath = "W/Robot";
    w.m_carConnectPoints = std::move(mounts);
    w.m_robotLeftConnectPoint = "L";
    w.m_robotRightConnectPoint = "R";
    Store(w);
    return w;
  }
};

TEST_F(MountTest, ArmourOnTwoMountsAddsItsValueTwiceAndTheRobotCopyNothing) {
  MakeRuntime();
  game::Car* car = MakeRobotCar();
  Modelled(10, game::WeaponType::Defence, 50, {"m0", "m1"});
  car->AddWeapon(10, 1);
  // Two mounts give 100 + 2 * 50 = 200. If the robot copy counted as well, the result would be
  // 250. Current health rises together with the maximum.
  EXPECT_EQ(car->maxHP(), 200);
  EXPECT_EQ(car->hp(), 200);
  ASSERT_EQ(game::CarTestAccess::carWeapons(*car)[10].size(), 2u);
  ASSERT_TRUE(game::CarTestAccess::robotWeapons(*car)[10]);
  game::Weapon* body = game::CarTestAccess::carWeapons(*car)[10][0].Get();
  EXPECT_NE(dynamic_cast<game::DefenseWeapon*>(body), nullptr);
  EXPECT_EQ(body->transform()->parent()->name(), "m0");
  const int layer = engine::PhysicsLayers::Instance().NameToLayer("DefenseWeapon");
  EXPECT_EQ(body->gameObject()->layer(), layer);
  // The model's child is checked too, since setting the layer on the root alone would leave the
  // parts below it on their old layer.
  EXPECT_EQ(body->transform()->GetChild(0)->gameObject()->layer(), layer);
  // Armour never searches or attacks.
  body->holdTime = 5;
  Seconds(1);
  EXPECT_FALSE(body->target);
  EXPECT_FALSE(body->isUse);
}

TEST_F(MountTest, RobotWeaponsStartInTheRightHandAndChangeHands) {
  MakeRuntime();
  game::Car* car = MakeRobotCar();
  Modelled(20, game::WeaponType::Melee, 10, {"m0"});
  car->AddWeapon(20, 1);
  game::Weapon* held = game::CarTestAccess::robotWeapons(*car)[20].Get();
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->isRobot);
  EXPECT_EQ(held->transform()->parent()->name(), "R");
  car->MirrorRobotAllWeapon(false);
  EXPECT_EQ(held->transform()->parent()->name(), "L");
  // The weapon has to sit at the new hand's origin. Keeping its world position while changing
  // parent would leave it 2 units off, the distance between the hands.
  EXPECT_EQ(held->transform()->localPosition(), engine::Vector3::zero);
}

TEST_F(MountTest, LastSpeedOrMotorWeaponSetsTheBonus) {
  MakeRuntime();
  game::Car* car = MakeCar<StillHost>({0, 0, 0});
  // Two speed weapons with different values show which one wins: 5 is set first and then replaced
  // by 8, where a sum would give 13. The motor bonus is kept separately and stays at 30.
  Store(AddWeapon(41, game::WeaponType::AddSpeed, 5));
  Store(AddWeapon(42, game::WeaponType::AddSpeed, 8));
  Store(AddWeapon(43, game::WeaponType::AddPower, 30));
  car->AddWeapon(41, 1);
  car->AddWeapon(42, 1);
  car->AddWeapon(43, 1);
  EXPECT_FLOAT_EQ(car->weaponAddRpm(), 8);  // set, not added
  EXPECT_FLOAT_EQ(car->weaponAddMotor(), 30);
  ASSERT_EQ(game::CarTestAccess::carWeapons(*car)[41].size(), 1u);
  // The weapon component sits on the car's own object, so anything it does to its game object is
  // done to the car. The timer test further down depends on this.
  EXPECT_EQ(game::CarTestAccess::carWeapons(*car)[41][0]->gameObject(),
            car->gameObject());  // no model of their own
  EXPECT_TRUE(car->robotWeapons().empty());
}

TEST_F(MountTest, BadRowsAndMountsAreLoggedAndSkipped) {
  MakeRuntime();
  game::Car* car = MakeCar<StillHost>({0, 0, 0});  // no robot body
  // The bad mount comes first on purpose: the loop over mounts must go on to "m0" after logging
  // it, which the final size of 1 confirms.
  Modelled(20, game::WeaponType::Melee, 10, {"nowhere", "m0"});
  engine::LogCapture cap;
  car->AddWeapon(0, 1);
  EXPECT_TRUE(car->carWeapons().empty());
  // No row was added for 77, so the lookup itself fails, unlike row 20 below, which exists but
  // names a mount that cannot be found.
  car->AddWeapon(77, 1);
  EXPECT_TRUE(cap.Contains("不能发现武器配置,77"));
  car->AddWeapon(20, 1);
  EXPECT_TRUE(cap.Contains("车辆挂载点为空,nowhere"));
  EXPECT_TRUE(cap.Contains("机甲挂载点为空,L"));
  EXPECT_EQ(game::CarTestAccess::carWeapons(*car)[20].size(), 1u);  // the other mount still got its copy

  game::WeaponBean odd = AddWeapon(21, game::WeaponType::Melee, 1);
  // The odd type is set on the local row only and handed straight to NewWeapon, so this checks the
  // factory's own null result without going through the car's AddWeapon.
  odd.m_type = static_cast<game::WeaponType>(7);
  EXPECT_EQ(game::Weapon::NewWeapon(car->gameObject(), car, false, odd, 0, 0), nullptr);
  EXPECT_TRUE(cap.Contains("weapon 21 has unknown type 7"));
}

TEST_F(MountTest, OutOfRangeLevelsAreClamped) {
  MakeRuntime();
  game::Car* car = MakeCar<StillHost>({0, 0, 0});
  game::WeaponBean w = AddWeapon(50, game::WeaponType::AddSpeed, 5);
  game::WeaponLevelBean top;
  top.m_id = 5001;
  top.m_effectValue = 9;
  game::GameDataManager::Instance().WeaponLevelContainer.Add(top);
  // Row 5000 carries the value 5 given to AddWeapon and row 5001 carries 9. Level 7 must land on
  // the last row and level -3 on the first, so neither indexes outside the list.
  w.m_levelIds = {5000, 5001};
  Store(w);
  car->AddWeapon(50, 7);
  EXPECT_FLOAT_EQ(car->weaponAddRpm(), 9);
  car->AddWeapon(50, -3);
  // Falling from 9 to 5 also shows that adding the weapon again sets the bonus anew instead of
  // keeping the higher one.
  EXPECT_FLOAT_EQ(car->weaponAddRpm(), 5);
}

TEST_F(MountTest, SwitchingOffASupportWeaponLeavesTheCarsTimersAlone) {
  MakeRuntime();
  game::Car* car = MakeCar<StillHost>({0, 0, 0});
  Store(AddWeapon(41, game::WeaponType::AddSpeed, 5));
  car->AddWeapon(41, 1);
  bool fired = false;
  // The timer is tied to the car's game object, which is also the weapon's. If breaking the weapon
  // cancelled every tween on its object, this call would be lost before its 0.1 s were up.
  engine::Tweens::DelayedCall(car->gameObject(), 0.1f, [&] { fired = true; });
  game::CarTestAccess::carWeapons(*car)[41][0]->SetEnabled(false);  // breaks the weapon
  Seconds(0.2f);
  EXPECT_TRUE(fired);
}

TEST_F(MountTest, RobotGunTurnsToTheTargetsSideAndFiresAfterItsAnimationDelay) {
  MakeRuntime();
  game::Car* car = MakeRobotCar();
  // The target is at x = -6 while the car is at x = 0, so the gun has to leave the right hand,
  // where it starts, for the left.
  auto* ai = MakeCar<StillAI>({-6, 0, 15});
  game::WeaponBean w = AddWeapon(30, game::WeaponType::Ranged, 10);
  w.m_inCarPrefabPath = "W/Car";
  w.m_inRobotPrefabPath = "W/Robot";
  w.m_robotLeftConnectPoint = "L";
  w.m_robotRightConnectPoint = "R";
  w.m_bulletIds = {kShotId};
  w.m_bulletFirePoints = {"gun"};
  // The bullet has no delay of its own, so the 0.2 s animation delay below is all that holds the
  // shot back.
  w.m_bulletDelays = {0};
  w.m_bulletAngleOffsets = {0};
  w.m_attackAniDelay = 0.2f;
  w.m_robotHurtAddRate = 2;
  Store(w);
  car->AddWeapon(30, 1);
  auto* gun = static_cast<game::RemoteWeapon*>(game::CarTestAccess::robotWeapons(*car)[30].Get());
  ASSERT_NE(gun, nullptr);
  gun->target = ai->transform();
  gun->holdTime = 5;
  Steps(1);
  ASSERT_TRUE(gun->isUse);
  EXPECT_TRUE(gun->targetIsLeft);
  EXPECT_EQ(gun->transform()->parent()->name(), "L");
  EXPECT_TRUE(Bullets().empty());
  // Together with the step already taken, this just passes the 0.2 s delay, so the bullet is
  // caught soon after it is fired and before it has reached the car.
  Seconds(0.22f);
  ASSERT_EQ(Bullets().size(), 1u);
  EXPECT_TRUE(Bullets()[0]->isRobot);
  Seconds(1);
  EXPECT_EQ(ai->hp(), 100 - 2 * 10);  // robot rate on (level value + the car's remote base 0)
}

TEST_F(MountTest, RobotShotAtACarBehindPlaysTheBackAttack) {
  MakeRuntime();
  game::WeaponBean w = AddWeapon(30, game::WeaponType::Ranged, 10);
  w.m_inRobotPrefabPath = "W/Robot";
  w.m_robotRightConnectPoint = "R";
  w.m_bulletIds = {kShotId};
  w.m_bulletFirePoints = {"gun"};
  w.m_attackAniName = "shoot";
  w.m_backAttackAniName = "backShoot";
  Store(w);
  float x = 0;
  // The first target is 15 ahead and the second 15 behind, with nothing else changed, so the
  // difference in animation comes from the side of the target alone.
  for (const float z : {15.0f, -15.0f}) {
    SCOPED_TRACE(z);
    x += 50;  // far apart, one shooter and one target each
    game::Car* car = MakeRobotCar(x);
    auto* animator = car->robotTruck()->gameObject()->AddComponent<engine::Animator>();
    engine::AnimatorLayer layer;
    // Both attack states must exist on the layer, otherwise the check of the current state could
    // not tell one attack from the other.
    for (const char* state : {"idle", "shoot", "backShoot"})
      layer.states.push_back({state, nullptr, 1.0f, true});
    animator->SetLayers({layer});
    game::CarTestAccess::robotAnimator(*car) = animator;
    auto* ai = MakeCar<StillAI>({x, 0, z});
    car->AddWeapon(30, 1);
    game::Weapon* gun = game::CarTestAccess::robotWeapons(*car)[30].Get();
    ASSERT_NE(gun, nullptr);
    gun->target = ai->transform();
    gun->holdTime = 5;
    Seconds(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(z < 0 ? "backShoot" : "shoot"));
  }
}

TEST_F(MountTest, ADeadCarTakesEveryWeaponWithItEvenOnTheWreckThatStays) {
  MakeRuntime();
  Modelled(30, game::WeaponType::Melee, 10, {"m0", "m1"});
  Modelled(31, game::WeaponType::Ranged, 10, {"m0"});
  for (const bool asRobot : {false, true}) {
    SCOPED_TRACE(asRobot ? "robot" : "car");
    game::Car* car = MakeRobotCar(asRobot ? 20.0f : 0.0f);
    car->AddWeapon(30, 1);
    car->AddWeapon(31, 1);
    // The flag is set directly, skipping the transformation, because only the branch that Death
    // takes matters here.
    game::CarTestAccess::isRobot(*car) = asRobot;
    // Handles turn empty when their object is destroyed, so they can still be asked after the
    // car's death, where raw pointers would dangle.
    std::vector<engine::Handle<game::Weapon>> weapons;
    for (auto& [id, list] : car->carWeapons()) weapons.insert(weapons.end(), list.begin(), list.end());
    for (auto& [id, weapon] : car->robotWeapons()) weapons.push_back(weapon);
    // Weapon 30 has two body mounts and weapon 31 has one, and each has one robot copy: 2 + 1 + 2
    // = 5. A smaller number would mean that some weapon was never put under test.
    ASSERT_EQ(weapons.size(), 5u);
    engine::Handle<engine::Transform> robot = car->robotTruck();
    car->Death(1);
    // The step gives the destruction started by Death time to be carried out before the handles
    // are read.
    Steps(1);
    // A robot's body lives on as the rag doll, but not the weapons in its hands.
    EXPECT_EQ(static_cast<bool>(robot), asRobot);
    for (const auto& weapon : weapons) EXPECT_FALSE(weapon);
  }
}

}  // namespace
}  // namespace weaponstest
