/*
 * Runs the attack cycle that the weapon kinds share and settles their damage. NewWeapon picks the
 * component for the row's type and calls its Init, which loads the level row and finds the robot's
 * hands. From then on Update counts holdTime up to the cooldown, looks for a target, and on a
 * later frame calls the virtual Use, which marks the attack as running and schedules End. End
 * drops the target, so each attack searches afresh; Break also cancels the pending calls.
 * Subclasses report a struck car through Hurt.
 */
#include "game/weapons/Weapon.h"

#include <algorithm>

#include "game/archive/Archive.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarHost.h"
#include "game/weapons/AddMotorWeapon.h"
#include "game/weapons/AddSpeedWeapon.h"
#include "game/weapons/DefenseWeapon.h"
#include "game/weapons/MeleeWeapon.h"
#include "game/weapons/RemoteWeapon.h"
#include "game/weapons/WeaponHit.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

template <class T>
Weapon* GetOrAdd(engine::GameObject* g) {
  // Reusing the component keeps an object that is set up again from carrying two weapons of one
  // kind; Init then runs on it anew.
  if (T* existing = g->GetComponent<T>()) return existing;
  return g->AddComponent<T>();
}

}  // namespace

Weapon* Weapon::NewWeapon(engine::GameObject* weaponObject, Car* car, bool isRobot, const WeaponBean& cfg,
                          int level, int index) {
  if (!weaponObject) return nullptr;
  Weapon* weapon = nullptr;
  switch (cfg.type()) {
    case WeaponType::Defence:
      weapon = GetOrAdd<DefenseWeapon>(weaponObject);
      break;
    case WeaponType::Ranged:
      weapon = GetOrAdd<RemoteWeapon>(weaponObject);
      break;
    case WeaponType::Melee:
      weapon = GetOrAdd<MeleeWeapon>(weaponObject);
      break;
    case WeaponType::AddSpeed:
      weapon = GetOrAdd<AddSpeedWeapon>(weaponObject);
      break;
    case WeaponType::AddPower:
      weapon = GetOrAdd<AddMotorWeapon>(weaponObject);
      break;
  }
  if (!weapon) {
    engine::Log::Errorf("weapon {} has unknown type {}", cfg.id(), static_cast<int>(cfg.type()));
    return nullptr;
  }
  weapon->Init(car, cfg, isRobot, level, index);
  return weapon;
}

void Weapon::LoadLevelRow(int index) {
  const std::vector<int>& ids = cfg.levelIds();
  // Cleared first, so a missing row leaves default values rather than those of the previous level.
  levelCfg = WeaponLevelBean{};
  if (ids.empty()) {
    engine::Log::Errorf("weapon {} has no levels", cfg.id());
    return;
  }
  // Out-of-range levels use the nearest end: with five ids, index 7 reads the fifth and -1 the
  // first.
  const int id = ids[std::clamp(index, 0, static_cast<int>(ids.size()) - 1)];
  if (const WeaponLevelBean* row = GameDataManager::Instance().WeaponLevelContainer.GetBean(id)) {
    levelCfg = *row;
  } else {
    engine::Log::Errorf("weapon {}: level row {} is missing", cfg.id(), id);
  }
}

void Weapon::Init(Car* owner, const WeaponBean& weaponCfg, bool robot, int weaponLevel, int index) {
  if (robot && owner) {
    // The parent at this moment serves as the left hand, so it has to be read before
    // MirrorRobotAllWeapon below moves the weapon to the right one.
    robotLeftConnect = transform()->parent();
    if (engine::Transform* robotBody = owner->robotTruck()) {
      if (engine::GameObject* hand = ResHelper::FindGameObjectByNameInAllChildren(
              robotBody->gameObject(), weaponCfg.robotRightConnectPoint()))
        robotRightConnect = hand->transform();
    }
  }
  cfg = weaponCfg;
  isHost = owner && owner->isHost();
  LoadLevelRow(weaponLevel);
  car = owner;
  isRobot = robot;
  // A computer car's first attack comes sooner.
  if (!isHost) holdTime = engine::Random::Range(1.0f, 3.0f);

  if (engine::Transform* trail = transform()->Find("trail"); trail && trail->parent() == transform()) {
    if (auto* renderer = trail->GetComponent<engine::TrailRenderer>()) {
      renderer->rootNode = owner ? owner->transform() : nullptr;
      renderer->emitting = false;
      weaponTrail = renderer;
    }
    // The car-body form shows no trail; with the handle empty, StartTrail does nothing for it.
    if (!isRobot) {
      trail->gameObject()->SetActive(false);
      weaponTrail.Reset();
    }
  }
  // Does nothing for a car-body weapon that was given no hand nodes, or for a robot whose right
  // node was not found, which then stays under its first parent.
  MirrorRobotAllWeapon(true);
  if (!isRobot && index >= 0 && index < static_cast<int>(cfg.carInitAniNames().size())) {
    if (auto* animation = GetComponent<engine::Animation>()) {
      animation->Stop();
      animation->Play(cfg.carInitAniNames()[index]);
    }
  }
}

void Weapon::Upgrade() {
  if (!car) return;
  // Replaces only the level row, so a running attack and its cooldown carry on.
  LoadLevelRow(Archive::GetPlayerWeaponLevel(car->id(), cfg.id()));
}

void Weapon::MirrorRobotAllWeapon(bool right) {
  engine::Transform* hand = right ? robotRightConnect.Get() : robotLeftConnect.Get();
  if (!hand) return;
  transform()->SetParent(hand, false);
  transform()->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
}

float Weapon::CurrentCd() const {
  if (car && car->isShowCase()) return 2.0f;
  return isRobot ? cfg.robotCd() : cfg.carCd();
}

void Weapon::Update() {
  if (cfg.type() == WeaponType::Defence) return;
  Car* owner = car.Get();
  if (!owner || (!owner->drive() && !owner->isShowCase())) return;
  // Counts during the attack too, so the cooldown runs from the start of one attack to the next:
  // with a cooldown of 3 and a duration of 1, the weapon rests for 2 seconds.
  holdTime = std::clamp(holdTime, 0.0f, 99999.0f) + engine::Time::deltaTime();
  if (isUse) {
    useHoldTime += engine::Time::deltaTime();
    return;
  }
  if (holdTime >= CurrentCd()) {
    if (target) {
      Use();
    } else {
      SearchTarget();
    }
  }
}

void Weapon::Use() {
  useHoldTime = 0;
  holdTime = 0;
  isUse = true;
  // A duration under 0.05 means the row gives none of its own, and the attack lasts a whole
  // cooldown: 0 with a cooldown of 1.5 runs for 1.5 seconds.
  const float length = cfg.duration() >= 0.05f ? cfg.duration() : CurrentCd();
  engine::Tweens::DelayedCall(this, length, [self = engine::Handle<Weapon>(this)] {
    // End is virtual, so the subclass's own clean-up runs here as well.
    if (self) self->End();
  });
  StartTrail();
}

void Weapon::End() {
  target.Reset();
  isUse = false;
}

void Weapon::Break() {
  End();
  // The next attack has to wait a full cooldown, whatever had built up before.
  holdTime = 0;
  // Owned by the component, not the object: support weapons share the car object and must not
  // cancel the car's own timers.
  engine::Tweens::Kill(this);
}

void Weapon::SearchTarget() {
  Car* owner = car.Get();
  if (!owner) return;
  if (owner->isShowCase()) {
    target = owner->weaponVirtualTarget();
    return;
  }
  LevelRuntime* level = LevelRuntime::Instance.Get();
  if (!level) return;
  const engine::Vector3 from = transform()->position();
  if (owner->isHost()) {
    // The result is stored only when a car is found; otherwise the search repeats on the next
    // frame, as the cooldown stays complete.
    if (Car* found = level->GetFrontNearAiCar(from, levelCfg.attackDistance(), cfg.attackAngle()))
      target = found->transform();
    return;
  }
  // Computer cars strike backwards, at a host that is behind them, once the player has had the
  // first seconds of the race to get going (they start just ahead of the player's car).
  Car* host = level->host.Get();
  // Cleared ahead of the checks, so each early return leaves the weapon without a target.
  target.Reset();
  if (!host || host->IsDead()) return;
  if (level->statistics.passUseTime < WeaponHit::HoldFireSeconds()) return;
  const engine::Vector3 to = host->transform()->position() - from;
  if (to.magnitude() > levelCfg.attackDistance()) return;
  // The row holds the full width of the cone, hence the half: at 90, a host 40 degrees off
  // straight back is taken and one at 50 is not.
  if (engine::Vector3::Angle(engine::Vector3::back, to) < cfg.attackAngle() * 0.5f)
    target = host->transform();
}

int Weapon::HitDamage() const {
  float base = 0;
  if (const Car* owner = car.Get())
    base = cfg.type() == WeaponType::Ranged ? owner->longRangeHurtBaseValue() : owner->meleeHurtBaseValue();
  const float rate = isRobot ? cfg.robotHurtAddRate() : 1.0f;
  // The fraction is cut off, not rounded: a base of 20, a level value of 15 and a robot rate of
  // 1.25 make 43.75, which deals 43. Without an owner the base is 0.
  return static_cast<int>((base + levelCfg.effectValue()) * rate);
}

void Weapon::Hurt(Car* victim) {
  if (LevelRuntime::Instance && LevelRuntime::Instance->isEnd) return;
  // A car that already died this frame must not pay for a second kill.
  if (!victim || victim->IsDead()) return;
  const int damage = HitDamage();
  // Position and handle are taken before SubHP, since the victim may not outlive it; the kill is
  // paid at the saved position.
  const engine::Vector3 victimPos = victim->transform()->position();
  engine::Handle<Car> victimHandle(victim);
  victim->SubHP(damage);
  Car* owner = car.Get();
  if (LevelRuntime::Instance && owner)
    LevelRuntime::Instance->statistics.ShotsOf(cfg.id(), owner->isHost()).damage += damage;
  // An expired handle counts as a kill just as a dead car does.
  const bool victimGone = !victimHandle || victim->IsDead();
  if (owner && owner->isHost() && victimGone) WeaponHit::PayKill(*owner, victimPos, true);
  if ((owner && owner->isHost()) || victim->isHost()) WeaponHit::SendHurtMessage(victim, damage);
}

// Stops the scheduled End and any delayed shots from running on a hidden weapon.
void Weapon::OnDisable() { Break(); }

void Weapon::OnDestroy() { Break(); }

void Weapon::StartTrail() {
  engine::TrailRenderer* trail = weaponTrail.Get();
  if (!trail) return;
  trail->gameObject()->SetActive(true);
  trail->emitting = true;
  trail->time = 2.0f;
}

void Weapon::StopTrail() {
  if (engine::TrailRenderer* trail = weaponTrail.Get()) trail->emitting = false;
}

}  // namespace game
