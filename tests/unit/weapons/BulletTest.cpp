// Remote weapons: volleys and the four kinds of bullet, same-side immunity and the kill reward.
#include <cmath>

#include "game/weapons/RemoteWeapon.h"
#include "platform/core/Log.h"
#include "unit/weapons/WeaponsFixture.h"

namespace weaponstest {
namespace {

using engine::Vector3;

class BulletTest : public WeaponsTest {
 public:
  void SetUp() override {
    WeaponsTest::SetUp();
    attribute.m_romoteDamage = 5;  // shots hurt 10 + 5
  }
  // A gun firing the given bullets from its muzzle "gun", one per entry.
  game::RemoteWeapon* MountGun(game::Car* car, std::vector<int> bullets, std::vector<float> delays = {},
                               std::vector<float> angles = {}) {
    game::WeaponBean w = AddWeapon(30, game::WeaponType::Ranged, 10);
    // The bullet lists run in parallel, one entry per bullet. Delays or angles left out become
    // zeros of the same length; lists passed in must match the bullet count.
    w.m_bulletIds = bullets;
    w.m_bulletFirePoints.assign(bullets.size(), "gun");
    w.m_bulletDelays = delays.empty() ? std::vector<float>(bullets.size(), 0) : delays;
    w.m_bulletAngleOffsets = angles.empty() ? std::vector<float>(bullets.size(), 0) : angles;
    // The hit tests check damage less than 2 s after firing, so they see the hits of one attack.
    w.m_duration = 2;
    // The cast is unchecked and relies on the row's type being Ranged.
    return static_cast<game::RemoteWeapon*>(Mount(car, w));
  }
  // Starts an attack on `target` at once.
  void FireAt(game::Weapon* gun, game::Car* target) {
    gun->target = target->transform();
    gun->holdTime = 5;
    Steps(1);
    // A failed ASSERT leaves this helper only; the calling test runs on. By now the frame above
    // has launched the bullets with zero delay.
    ASSERT_TRUE(gun->isUse);
  }
  // The angle is unsigned, so turns of 20 and -20 both read 20, and the side has to be checked
  // separately.
  static float AngleBetween(Vector3 a, Vector3 b) { return Vector3::Angle(a, b); }
};

TEST_F(BulletTest, VolleyFiresEachBulletAfterItsDelayWithItsAngle) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 29});
  game::RemoteWeapon* gun = MountGun(host, {kShotId, kShotId, kShotId}, {0, 0.1f, 0.3f}, {0, 20, -20});
  FireAt(gun, ai);
  ASSERT_EQ(Bullets().size(), 1u);
  // With delays 0, 0.1 and 0.3, the count is 1 after FireAt, 2 after 0.1 s, still 2 after 0.2 s
  // and 3 after 0.3 s.
  Seconds(0.1f);
  EXPECT_EQ(Bullets().size(), 2u);
  Seconds(0.1f);
  EXPECT_EQ(Bullets().size(), 2u);
  Seconds(0.1f);
  std::vector<game::Bullet*> shots = Bullets();
  ASSERT_EQ(shots.size(), 3u);
  // Aimed one unit above the target's origin, then turned about the muzzle's up axis.
  const Vector3 aim = ai->transform()->position() + Vector3(0, 1, 0) - Vector3(0, 1, 0);
  EXPECT_NEAR(AngleBetween(shots[0]->moveVec, aim), 0, 0.01f);
  EXPECT_NEAR(AngleBetween(shots[1]->moveVec, aim), 20, 0.01f);
  EXPECT_NEAR(AngleBetween(shots[2]->moveVec, aim), 20, 0.01f);
  // The aim runs straight along z, so x shows the side: 80 x sin 20, about 27, with either sign.
  EXPECT_LT(shots[1]->moveVec.x * shots[2]->moveVec.x, 0);    // opposite sides
  EXPECT_NEAR(shots[0]->moveVec.magnitude(), 40 * 2, 0.01f);  // speed x lifetime
}

TEST_F(BulletTest, StraightShotHurtsTheTargetOnceAndIsGone) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 20});
  game::RemoteWeapon* gun = MountGun(host, {kShotId});
  FireAt(gun, ai);
  Seconds(1);
  EXPECT_EQ(ai->hp(), 85);
  // At speed 40 the shot needs about half a second for the 20 units. Its lifetime is 2 s, so an
  // empty list after 1 s means the hit removed it.
  EXPECT_TRUE(Bullets().empty());
}

TEST_F(BulletTest, ComputerCarShotPassesThroughAnotherComputerCar) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, -20});
  // Stands on the line of fire, halfway to the host, so the shot has to cross it.
  auto* between = MakeCar<StillAI>({0, 0, -10});
  auto* ai = MakeCar<StillAI>({0, 0, 0});
  game::RemoteWeapon* gun = MountGun(ai, {kShotId});
  FireAt(gun, host);
  Seconds(1);
  EXPECT_EQ(between->hp(), 100);
  EXPECT_EQ(host->hp(), 85);
}

TEST_F(BulletTest, LaterShotsOfAVolleyFlyOnAfterTheTargetIsGone) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 29});
  game::RemoteWeapon* gun = MountGun(host, {kShotId, kShotId, kTrackId}, {0, 0.2f, 0.2f});
  FireAt(gun, ai);
  // Copied while the target still exists: the later straight shot must take this direction with
  // nothing left to aim at.
  const Vector3 firstDir = Bullets().at(0)->moveVec;
  engine::Destroy(ai->gameObject());
  // Past the 0.2 s delays but well within the first shot's lifetime, so both straight shots are
  // counted.
  Seconds(0.3f);
  std::vector<game::Bullet*> shots = Bullets();
  ASSERT_EQ(shots.size(), 2u);  // the tracking missile without a target went at once
  EXPECT_NEAR(AngleBetween(shots[1]->moveVec, firstDir), 0, 0.01f);
}

TEST_F(BulletTest, TrackingMissileReachesItsTarget) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({4, 0, 25});
  game::RemoteWeapon* gun = MountGun(host, {kTrackId});
  FireAt(gun, ai);
  ASSERT_EQ(Bullets().size(), 1u);
  Seconds(1.8f);  // before the next attack
  EXPECT_EQ(ai->hp(), 85);
  EXPECT_TRUE(Bullets().empty());
  // Its follow node went with it.
  EXPECT_EQ(runtime->transform()->Find("bulletFollowTarget"), nullptr);
}

TEST_F(BulletTest, GrenadeHurtsTheCarItHits) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 15});
  game::RemoteWeapon* gun = MountGun(host, {kGrenadeId});
  FireAt(gun, ai);
  auto* ball = Bullets().at(0)->GetComponent<engine::Collider>();
  EXPECT_FALSE(ball->isTrigger());  // a solid body that bounces
  Seconds(1.5f);
  EXPECT_EQ(ai->hp(), 85);
}

TEST_F(BulletTest, BeamHurtsAtItsIntervalForItsLifetime) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 10});
  game::RemoteWeapon* gun = MountGun(host, {kBeamId});  // lifetime 1, every 0.3 s
  FireAt(gun, ai);
  game::Bullet* beam = Bullets().at(0);
  EXPECT_EQ(beam->transform()->parent(), gun->bulletFireNodes[0].Get());
  Steps(1);
  // Stretched from the muzzle (1 up) to the target's point (0, 0.9, 0.1).
  EXPECT_NEAR(beam->transform()->localScale().z, Vector3::Distance({0, 1, 0}, {0, 0.9f, 10.1f}), 0.01f);
  // Runs past the beam's lifetime, so the count is final: hits at 0.3, 0.6 and 0.9 s, while a
  // fourth would fall at 1.2 s. Three times 15 leaves 55.
  Seconds(1.5f);
  EXPECT_EQ(ai->hp(), 100 - 3 * 15);
}

TEST_F(BulletTest, BeamEndsWhenItsTargetIsGone) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 10});
  game::RemoteWeapon* gun = MountGun(host, {kBeamId});
  FireAt(gun, ai);
  engine::Destroy(ai->gameObject());
  // Two frames are far shorter than the beam's lifetime of 1 s, so losing the target is what ends
  // it.
  Steps(2);
  EXPECT_TRUE(Bullets().empty());
}

TEST_F(BulletTest, HostKillByAShotPaysEnergyAndSlowMotion) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 20});
  // Less than the 15 of one shot, so the first hit kills.
  ai->SetHp(10);
  // Turns empty once the car is destroyed; the raw pointer must not be used after that.
  engine::Handle<game::Car> victim(ai);
  game::RemoteWeapon* gun = MountGun(host, {kShotId});
  FireAt(gun, ai);
  Seconds(1);
  EXPECT_FALSE(victim);
  EXPECT_FLOAT_EQ(host->energy(), 10);
  EXPECT_EQ(slowMotions.size(), 1u);
}

TEST_F(BulletTest, UnknownBulletIsLoggedAndSkipped) {
  MakeRuntime();
  auto* host = MakeCar<StillHost>({0, 0, 0});
  auto* ai = MakeCar<StillAI>({0, 0, 20});
  game::RemoteWeapon* gun = MountGun(host, {99});
  // Has to exist before FireAt, where the message is logged. FireAt still asserts that the attack
  // starts, so an unknown bullet must not stop the weapon itself.
  engine::LogCapture cap;
  FireAt(gun, ai);
  EXPECT_TRUE(cap.Contains("不能找到子弹配置,99"));
  EXPECT_TRUE(Bullets().empty());
}

}  // namespace
}  // namespace weaponstest
