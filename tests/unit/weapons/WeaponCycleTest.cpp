// The attack cycle every weapon shares: cooldown, target search in the cone, attack length.
#include "game/weapons/RemoteWeapon.h"
#include "support/CarTestAccess.h"
#include "unit/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

using engine::Vector3;

// A gun that fires nothing: only the cycle runs.
game::WeaponBean SilentGun(float duration, float attackAngle = 60) {
  // The bean has a range of 30 and names no bullets. It goes directly to Mount or NewWeapon, so
  // changes to the local copy need no Store.
  game::WeaponBean w = WeaponsTest::AddWeapon(7, game::WeaponType::Ranged, 10, 30, attackAngle);
  w.m_duration = duration;
  return w;
}

TEST_F(WeaponsTest, HostWeaponFindsItsTargetAfterTheCooldownAndAttacksOnTheNextFrame) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 10});
  game::Weapon* gun = Mount(host, SilentGun(0.5f));
  ASSERT_NE(gun, nullptr);
  EXPECT_FLOAT_EQ(gun->holdTime, 0);  // the player's weapons start cold

  Steps(49);  // 0.98 s: still cooling down
  EXPECT_FALSE(gun->target);
  // The loop stops after three extra frames, so a gun that never finds its target fails the test
  // instead of hanging it.
  int frames = 0;
  while (!gun->target && frames < 3) Steps(1), ++frames;  // 1 s, give or take the float sum
  EXPECT_EQ(gun->target.Get(), ai->transform());
  // Finding the target and starting the attack take separate frames: isUse is still false here and
  // turns true one step later, when holdTime goes back to 0.
  EXPECT_FALSE(gun->isUse);
  Steps(1);
  EXPECT_TRUE(gun->isUse);
  EXPECT_FLOAT_EQ(gun->holdTime, 0);

  // The attack lasts 0.5 s. At 0.44 s it still runs, and at 0.52 s it must be over and its target
  // dropped.
  Seconds(0.44f);
  EXPECT_TRUE(gun->isUse);
  Seconds(0.08f);
  EXPECT_FALSE(gun->isUse);  // the attack lasted `duration`
  EXPECT_FALSE(gun->target);
}

TEST_F(WeaponsTest, ShortDurationMakesTheAttackLastOneCooldown) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  MakeCar<StillAI>({0, 0, 10});
  game::Weapon* gun = Mount(host, SilentGun(0.01f));
  // Fifty steps make up the 1 s cooldown, and the two more leave room for the search and the start
  // of the attack.
  Steps(52);
  ASSERT_TRUE(gun->isUse);
  // A duration of 0.01 s would have ended long ago. The attack lasts the 1 s cooldown instead, so
  // it still runs after 0.94 s and has ended after 1.02 s.
  Seconds(0.94f);
  EXPECT_TRUE(gun->isUse);
  Seconds(0.08f);
  EXPECT_FALSE(gun->isUse);
}

TEST_F(WeaponsTest, NothingRunsWhileTheCarDoesNotDrive) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  MakeCar<StillAI>({0, 0, 10});
  game::Weapon* gun = Mount(host, SilentGun(0.5f));
  host->SetDrive(false);
  Seconds(2);
  EXPECT_FLOAT_EQ(gun->holdTime, 0);
  EXPECT_FALSE(gun->target);
}

struct ConeCase {
  const char* name;
  bool hostShoots;  // else a computer car shoots back at the host
  Vector3 other;    // the other car, the shooter being at the origin
  bool targeted;
};

TEST_F(WeaponsTest, TargetsOnlyInsideRangeAndCone) {
  // Range 30, cone 60 degrees: 30 degrees each side of forward (host) or of back (computer car).
  const ConeCase cases[] = {
      {"host: ahead", true, {0, 0, 20}, true},
      {"host: ahead at 25 degrees", true, {9.3f, 0, 20}, true},
      {"host: ahead at 35 degrees", true, {14, 0, 20}, false},
      {"host: too far", true, {0, 0, 31}, false},
      {"host: behind", true, {0, 0, -10}, false},
      {"ai: host behind", false, {0, 0, -20}, true},
      {"ai: host behind at 35 degrees", false, {14, 0, -20}, false},
      {"ai: host ahead", false, {0, 0, 10}, false},
      {"ai: host too far behind", false, {0, 0, -31}, false},
  };
  // The side offsets give the angles: 9.3 over 20 is about 25 degrees and 14 over 20 about 35.
  // Both points are less than 30 units away, so the angle alone decides those cases.
  for (const ConeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes first, so a car left from the previous case can't be picked as the target.
    ResetWorld();
    MakeRuntime();
    game::Car* shooter = nullptr;
    game::Car* other = nullptr;
    if (c.hostShoots) {
      shooter = MakeCar<StillHost>({0, 0, 0});
      other = MakeCar<StillAI>(c.other);
    } else {
      other = MakeCar<StillHost>(c.other);
      shooter = MakeCar<StillAI>({0, 0, 0});
    }
    game::Weapon* gun = Mount(shooter, SilentGun(0.5f));
    gun->holdTime = 5;  // cooled down
    Steps(1);
    // Without a target Get() yields no transform and the comparison is false, which is what the
    // rejected cases expect.
    EXPECT_EQ(gun->target.Get() == other->transform(), c.targeted);
  }
}

TEST_F(WeaponsTest, ComputerCarsDropTheirTargetWhenTheHostIsDead) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, -10});
  auto* ai = MakeCar<StillAI>({0, 0, 0});
  game::Weapon* gun = Mount(ai, SilentGun(0.5f));
  game::CarTestAccess::dead(*host) = true;
  gun->holdTime = 5;
  Steps(1);
  EXPECT_FALSE(gun->target);
}

// The computer cars start just ahead of the player, who is inside their rear cones from the first
// frame: they hold fire for the first seconds of the race (tuning row 24); the player's car does not.
TEST_F(WeaponsTest, ComputerCarsHoldFireForTheFirstSecondsOfTheRace) {
  game::GameDataManager::Instance().AnythingContainer.Add(game::AnythingBean{.m_id = 24, .m_floatValue = 4});
  game::LevelRuntime* runtime = MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, -10});
  auto* ai = MakeCar<StillAI>({0, 0, 0});
  game::Weapon* aiGun = Mount(ai, SilentGun(0.5f));
  game::Weapon* hostGun = Mount(host, SilentGun(0.5f));
  for (const float raceTime : {0.0f, 3.9f, 4.1f}) {
    SCOPED_TRACE(raceTime);
    runtime->statistics.passUseTime = raceTime;
    aiGun->holdTime = hostGun->holdTime = 5;
    aiGun->End();
    hostGun->End();
    Steps(1);
    EXPECT_EQ(aiGun->target.Get() == host->transform(), raceTime >= 4);
    EXPECT_EQ(hostGun->target.Get(), ai->transform());
  }
}

TEST_F(WeaponsTest, ComputerCarsStartPartlyCooledDown) {
  MakeRuntime();
  auto* ai = MakeCar<StillAI>({0, 0, 0});
  // The starting value is tested as a range over several mounts, not as one fixed number.
  for (int i = 0; i < 5; ++i) {
    game::Weapon* gun = Mount(ai, SilentGun(0.5f));
    EXPECT_GE(gun->holdTime, 1.0f);
    EXPECT_LE(gun->holdTime, 3.0f);
  }
}

TEST_F(WeaponsTest, TurretTurnsToTheTargetWhileAttackingAndBackAfter) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({10, 0, 10});
  engine::GameObject* g = engine::GameObject::Create("weapon", host->transform());
  // The turret child must exist before NewWeapon runs, because the new weapon already has to know
  // it at the assertion below.
  engine::GameObject* turret = engine::GameObject::Create("rotateObj", g->transform());
  auto* gun = static_cast<game::RemoteWeapon*>(game::Weapon::NewWeapon(g, host, false, SilentGun(1), 0, 0));
  ASSERT_EQ(gun->rotateObjTrans.Get(), turret->transform());
  // This car is 45 degrees to the side, outside the 30 degrees the search allows, so it is set by
  // hand. For the same reason it isn't found again later, and the turret can swing back.
  gun->target = ai->transform();
  gun->holdTime = 5;
  Seconds(0.9f);
  ASSERT_TRUE(gun->isUse);
  const Vector3 aim = turret->transform()->forward();
  // Facing the target fully would give an x of about 0.71. The limit of 0.5 asks for a turn of at
  // least 30 degrees and leaves room for a turret that is still moving.
  EXPECT_GT(aim.x, 0.5f);  // swung towards the car ahead on the right
  Seconds(3);
  EXPECT_LT(engine::Quaternion::Angle(turret->transform()->localRotation(), engine::Quaternion::identity), 1);
}

TEST_F(WeaponsTest, DisplayCarWeaponsCycleEveryTwoSecondsAtTheVirtualTarget) {
  auto* car = MakeCar<game::Car>({0, 0, 0});
  game::CarTestAccess::isShowCase(*car) = true;
  car->SetDrive(false);  // a display car does not drive, its weapons still run
  engine::GameObject* fake = engine::GameObject::Create("weaponVirtualTarget", car->transform());
  game::CarTestAccess::weaponVirtualTarget(*car) = fake->transform();
  game::Weapon* gun = Mount(car, SilentGun(0.5f));
  gun->holdTime = 1.5f;
  Seconds(0.3f);
  EXPECT_FALSE(gun->target);  // carCd 1 does not count here
  Seconds(0.3f);
  EXPECT_EQ(gun->target.Get(), fake->transform());
}

TEST_F(WeaponsTest, CarCopyDropsItsTrailAndTheRobotCopyEmitsWhileAttacking) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  MakeCar<StillAI>({0, 0, 10});
  auto withTrail = [&](bool robot) {
    engine::GameObject* g = engine::GameObject::Create("weapon", host->transform());
    // The trail is added before NewWeapon is called, so the weapon can find it while it is being
    // set up.
    engine::GameObject* trail = engine::GameObject::Create("trail", g->transform());
    trail->AddComponent<engine::TrailRenderer>();
    return std::make_pair(game::Weapon::NewWeapon(g, host, robot, SilentGun(0.5f), 0, 0), trail);
  };
  auto [carCopy, carTrail] = withTrail(false);
  EXPECT_FALSE(carCopy->weaponTrail);
  EXPECT_FALSE(carTrail->activeSelf());

  auto [robotCopy, robotTrail] = withTrail(true);
  ASSERT_TRUE(robotCopy->weaponTrail);
  EXPECT_FALSE(robotCopy->weaponTrail->emitting);
  EXPECT_EQ(robotCopy->weaponTrail->rootNode.Get(), host->transform());
  robotCopy->holdTime = 5;
  // The first step finds the car ahead and the second starts the attack, which switches the trail
  // on.
  Steps(2);
  ASSERT_TRUE(robotCopy->isUse);
  EXPECT_TRUE(robotCopy->weaponTrail->emitting);
  EXPECT_FLOAT_EQ(robotCopy->weaponTrail->time, 2);
}

}  // namespace
}  // namespace weaponstest
