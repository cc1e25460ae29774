// How often the ranged weapons of the content hit what they fire at, as a race has it: shooter and
// target drive side by side at race speed, the target holding its place in the weapon's reach and
// cone. The player's weapons fire forward, the computer cars' backward at the player behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/level/LevelRuntime.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "game/weapons/Weapon.h"
#include "integration/car_content/ContentCars.h"
#include "platform/physics/Rigidbody.h"
#include "support/CarTestAccess.h"

namespace {

using engine::Vector3;

// Under half its shots on a car it aims at, a ranged weapon is not worth a mount; the guns land nine
// in ten, the shotgun's spread about two in three.
constexpr float kWorstShare = 0.5f;

class WeaponAimTest : public contentcars::ContentCarsTest {
 protected:
  // Straight ahead (behind) and a lane to the side, at a third, three fifths and most of the reach,
  // inside the cone.
  static std::vector<Vector3> Places(const game::Weapon& weapon, bool ahead) {
    const float reach = weapon.levelCfg.attackDistance();
    const float halfCone = weapon.cfg.attackAngle() * 0.5f * 3.14159265f / 180.0f;
    std::vector<Vector3> places;
    for (float share : {0.35f, 0.6f, 0.85f})
      for (float dx : {0.0f, -2.5f, 2.5f})
        if (std::atan2(std::fabs(dx), share * reach) < 0.8f * halfCone)
          places.push_back({dx, 0, (ahead ? 1 : -1) * share * reach});
    return places;
  }

  static void SetWeaponsEnabled(game::Car& car, bool enabled) {
    for (auto& [id, weapons] : car.carWeapons())
      for (auto& weapon : weapons)
        if (weapon) weapon->SetEnabled(enabled);
  }

  // Shots of weapon `id` of a `Shooter` built from `cfg` at a `Target` built from `targetCfg`, each
  // place in turn: four cooldowns of firing after a second to get up to speed, the target put at its
  // place every frame with the shooter's velocity and hit points to spare, then time for the last
  // shots to land. Returns the shots and the shots that hurt the target.
  template <class Shooter, class Target>
  static game::ShotCount Fire(const game::CarBean& cfg, int id, const game::CarBean& targetCfg) {
    game::ShotCount total;
    std::vector<Vector3> places;
    {
      Shooter* probe = Build<Shooter>(cfg);
      places = Places(*probe->carWeapons().at(id).front().Get(), probe->isHost());
      engine::DestroyImmediate(probe->gameObject());
    }
    for (const Vector3& place : places) {
      SCOPED_TRACE(testing::Message() << "weapon " << id << " at " << place.x << ", " << place.z);
      auto* runtime = engine::GameObject::Create("LevelRoot")->AddComponent<game::LevelRuntime>();
      runtime->statistics.passUseTime = 60;  // well into the race: computer cars fire
      Shooter* shooter = Build<Shooter>(cfg, {0, 0, 40});
      Target* target = Build<Target>(targetCfg, {place.x, 0, 40 + place.z});
      for (game::Car* car : {static_cast<game::Car*>(shooter), static_cast<game::Car*>(target)}) {
        runtime->AddCar(car);
        if (auto* host = dynamic_cast<game::CarHost*>(car)) runtime->host = host;
        // Blind: it neither swerves round the other nor steers away.
        if (auto* ai = dynamic_cast<game::CarAI*>(car))
          ai->castForwardMask = ai->castXMask = ai->castXBoundaryMask = ai->castApproachMask = 0;
        SetWeaponsEnabled(*car, false);
        car->Play();
      }
      Seconds(1);
      game::Weapon* weapon = shooter->carWeapons().at(id).front().Get();
      weapon->SetEnabled(true);
      const float firing = 4 * weapon->cfg.carCd() + 1, landing = 3;
      for (int i = 0; i < static_cast<int>((firing + landing) / testscene::kStep); ++i) {
        if (i == static_cast<int>(firing / testscene::kStep)) weapon->SetEnabled(false);
        const Vector3 at = shooter->transform()->position();
        target->transform()->SetPosition({at.x + place.x, target->transform()->position().y, at.z + place.z});
        target->template GetComponent<engine::Rigidbody>()->SetVelocity(shooter->velocity());
        target->SetTargetX(at.x + place.x);
        if (target->hp() < 100000) target->AddMaxHP(1000000);
        Steps(1);
      }
      const game::ShotCount& count = runtime->statistics.ShotsOf(id, shooter->isHost());
      total.shots += count.shots;
      total.hits += count.hits;
      for (engine::GameObject* go : {runtime->gameObject(), shooter->gameObject(), target->gameObject()})
        engine::DestroyImmediate(go);
    }
    return total;
  }

  template <class Shooter, class Target>
  static void ExpectEveryRangedWeaponHits(const game::CarBean& cfg, const game::CarBean& targetCfg) {
    SCOPED_TRACE(cfg.prefabPath());
    for (int id : cfg.weaponIds()) {
      const game::WeaponBean* w = game::GameDataManager::Instance().WeaponContainer.GetBean(id);
      if (!w || w->type() != game::WeaponType::Ranged) continue;
      const game::ShotCount count = Fire<Shooter, Target>(cfg, id, targetCfg);
      EXPECT_GT(count.shots, 3) << "weapon " << id << " hardly fired";
      EXPECT_GE(count.hits, kWorstShare * count.shots)
          << "weapon " << id << " hit " << count.hits << " of " << count.shots << " shots";
    }
  }
};

TEST_F(WeaponAimTest, ThePlayersRangedWeaponsHitTheCarAheadTheyFireAt) {
  Road();
  const game::CarBean* junker = game::GameDataManager::Instance().CarContainer.GetBean(902);
  ASSERT_TRUE(junker);
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList())
    if (cfg.id() < 900) ExpectEveryRangedWeaponHits<game::CarHost, game::CarAI>(cfg, *junker);
}

TEST_F(WeaponAimTest, ComputerCarsRangedWeaponsHitThePlayerBehindThem) {
  Road();
  const game::CarBean* scrapper = game::GameDataManager::Instance().CarContainer.GetBean(101);
  ASSERT_TRUE(scrapper);
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList())
    ExpectEveryRangedWeaponHits<game::CarAI, game::CarHost>(cfg, *scrapper);
}

}  // namespace
