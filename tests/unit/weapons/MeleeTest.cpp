// Blades: contact damage on the car body with its per-car interval, the robot strike's window, and
// the player's kill reward.
#include "game/core/Layers.h"
#include "game/weapons/MeleeWeapon.h"
#include "platform/core/Log.h"
#include "unit/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

using engine::Vector3;

class MeleeTest : public WeaponsTest {
 public:
  void SetUp() override {
    WeaponsTest::SetUp();
    blade = AddWeapon(20, game::WeaponType::Melee, 10);
    blade.m_hurtStartTime = 0.2f;
    blade.m_hurtEndTime = 0.4f;
    blade.m_duration = 0.6f;
  }
  // A 1 x 1 x 3 trigger blade reaching 2.5 units ahead of the car's centre.
  game::MeleeWeapon* MountBlade(game::Car* car, bool robot = false) {
    engine::GameObject* g = engine::GameObject::Create("blade", car->transform());
    g->transform()->SetLocalPosition({0, 0, 2.5f});
    if (!robot) g->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 3});
    return static_cast<game::MeleeWeapon*>(game::Weapon::NewWeapon(g, car, robot, blade, 0, 0));
  }
  game::WeaponBean blade;
};

TEST_F(MeleeTest, BladeHurtsATouchingCarOncePerInterval) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 5});  // its body overlaps the blade's tip
  game::MeleeWeapon* weapon = MountBlade(host);
  ASSERT_NE(weapon, nullptr);
  EXPECT_TRUE(weapon->isUse);  // always armed
  EXPECT_FLOAT_EQ(weapon->hurtTimeInterval, 0.2f);

  Seconds(0.5f);  // contact from the first step: hits near 0, 0.2 and 0.4 s
  EXPECT_EQ(ai->hp(), 70);
  EXPECT_EQ(host->hp(), 100);  // its own body is never a victim
}

TEST_F(MeleeTest, BladeIsArmedAgainAfterTheRobotForm) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 5});
  game::MeleeWeapon* weapon = MountBlade(host);
  weapon->gameObject()->SetActive(false);  // hidden with the car body
  EXPECT_FALSE(weapon->isUse);
  Seconds(0.5f);
  weapon->gameObject()->SetActive(true);
  EXPECT_TRUE(weapon->isUse);
  Seconds(0.1f);
  EXPECT_EQ(ai->hp(), 90);
}

TEST_F(MeleeTest, ComputerCarsNeverHurtEachOther) {
  MakeRuntime();
  MakeCar<StillHost>({0, 0, -30});
  auto* ai = MakeCar<StillAI>({0, 0, 0});
  auto* other = MakeCar<StillAI>({0, 0, 5});
  MountBlade(ai);
  Seconds(0.5f);
  EXPECT_EQ(other->hp(), 100);
}

TEST_F(MeleeTest, HostKillPaysEnergySlowMotionAndRemovesTheVictim) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 5});
  ai->SetHp(15);
  engine::Handle<game::Car> victim(ai);
  MountBlade(host);
  Seconds(0.5f);
  EXPECT_FALSE(victim);
  EXPECT_FLOAT_EQ(host->energy(), 10);
  ASSERT_EQ(slowMotions.size(), 1u);
  EXPECT_EQ(slowMotions[0], std::make_tuple(0.15f, 0.3f, 0.5f));
}

TEST_F(MeleeTest, RobotStrikeHitsEachCarOnceInsideItsWindow) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 5});
  auto* ai2 = MakeCar<StillAI>({3, 0, 5});
  game::MeleeWeapon* weapon = MountBlade(host, true);
  engine::Collider* aiBody = ai->GetComponent<engine::Collider>();
  engine::Collider* ai2Body = ai2->GetComponent<engine::Collider>();
  EXPECT_FALSE(weapon->isUse);  // the robot version runs the cooldown cycle

  weapon->target = ai->transform();
  weapon->holdTime = 5;
  Steps(1);
  ASSERT_TRUE(weapon->isUse);
  Seconds(0.1f);
  weapon->OnTriggerEnter(aiBody);  // before the window
  EXPECT_EQ(ai->hp(), 100);
  Seconds(0.2f);
  weapon->OnTriggerEnter(aiBody);
  weapon->OnTriggerEnter(aiBody);  // once per strike
  weapon->OnTriggerEnter(ai2Body);
  EXPECT_EQ(ai->hp(), 80);  // robot rate 2
  EXPECT_EQ(ai2->hp(), 80);
  Seconds(0.2f);
  weapon->OnTriggerEnter(ai2Body);  // after the window
  EXPECT_EQ(ai2->hp(), 80);
  // The robot copy is held at its hand's origin whatever moves it.
  weapon->transform()->SetLocalPosition({1, 2, 3});
  Steps(1);
  EXPECT_EQ(weapon->transform()->localPosition(), Vector3::zero);
}

TEST_F(MeleeTest, BladePushesObstaclesAlongWithTheCar) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  host->rigbody()->SetConstraints(engine::RigidbodyConstraints::None);
  host->rigbody()->SetVelocity({0, 0, 10});
  game::MeleeWeapon* weapon = MountBlade(host);
  engine::GameObject* crate = engine::GameObject::Create("crate");
  crate->transform()->SetPosition({0, 0, 30});
  crate->SetLayer(game::Layers::Obstacle);
  auto* box = crate->AddComponent<engine::BoxCollider>();
  auto* body = crate->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  weapon->OnTriggerEnter(box);
  Steps(1);
  EXPECT_GT(body->velocity().z, 1);
}

TEST_F(MeleeTest, NoDamageAfterTheRaceEnds) {
  game::LevelRuntime* level = MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 5});
  MountBlade(host);
  level->isEnd = true;
  Seconds(0.5f);
  EXPECT_EQ(ai->hp(), 100);
}

}  // namespace
}  // namespace weaponstest
