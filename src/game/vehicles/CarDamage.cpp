// Hit points, damage, the damage smoke and the death of a car.
#include <algorithm>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/Layers.h"
#include "game/level/CameraRig.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/IWheels.h"
#include "game/weapons/Weapon.h"
#include "platform/core/Random.h"

namespace game {

namespace {

constexpr int kCarDeathSound = 1002;
constexpr int kRobotDeathSound = 1005;
constexpr float kExplosionLifetime = 4;
constexpr float kAiDebrisLifetime = 10;

void ShakeCamera() { CameraRig::Shake(); }

}  // namespace

// The stored _hp excludes the weapon and gaiLiangAttribute bonuses, which are added on every read.
// The setter subtracts the same bonuses, so hp() returns exactly what was last set as long as they
// do not change.
int Car::hp() const { return weaponHpAdd + _hp + (gaiLiangAttribute ? gaiLiangAttribute->hp() : 0); }

void Car::SetHp(int value) {
  _hp = value - weaponHpAdd - (gaiLiangAttribute ? gaiLiangAttribute->hp() : 0);
  if (isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostHPChange);
}

int Car::maxHP() const { return weaponHpAdd + _maxHP + (gaiLiangAttribute ? gaiLiangAttribute->hp() : 0); }

void Car::SetMaxHP(int value) {
  _maxHP = value - weaponHpAdd - (gaiLiangAttribute ? gaiLiangAttribute->hp() : 0);
  if (isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostHPChange);
}

float Car::meleeHurtBaseValue() const {
  return static_cast<float>((attribute_ ? attribute_->KnockDamage() : 0) +
                            (gaiLiangAttribute ? gaiLiangAttribute->knockDamage() : 0));
}

float Car::longRangeHurtBaseValue() const {
  return static_cast<float>((attribute_ ? attribute_->romoteDamage() : 0) +
                            (gaiLiangAttribute ? gaiLiangAttribute->romoteDamage() : 0));
}

void Car::SubHP(int value) {
  if (!drive_ || dead) return;
  if (LevelRuntime::Instance && LevelRuntime::Instance->isEnd) return;
  SetHp(hp() - value);
  onGetHurt.Invoke(value);
  SyncHurtSmokeEffect();
  const bool host = isHost_;  // Death may tear the car down; only the camera is left to shake
  if (hp() <= 0) Death(1);
  if (host) ShakeCamera();
}

void Car::AddMaxHP(int value) {
  weaponHpAdd += value;
  if (isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostHPChange);
}

void Car::SyncHurtSmokeEffect() {
  if (!carHurtEftNode || !robotHurtEftNode) return;
  if (!hurtEffectObj) {
    engine::GameObject* smoke = ResHelper::Instantiate(kHurtSmokePath);
    if (!smoke) return;
    hurtEffectObj = smoke;
    hurtEffectPartics.clear();
    for (engine::ParticleSystem* ps : smoke->GetComponentsInChildren<engine::ParticleSystem>(true))
      hurtEffectPartics.emplace_back(ps);
  }
  engine::Transform* anchor = isRobot_ ? robotHurtEftNode.Get() : carHurtEftNode.Get();
  hurtEffectObj->transform()->SetParent(anchor, false);
  hurtEffectObj->transform()->SetLocalPosition({0, 0, 0});
  const int top = std::max(1, maxHP());
  const bool show = static_cast<float>(hp()) / static_cast<float>(top) <= 0.25f;
  for (const auto& ps : hurtEffectPartics)
    if (ps) show ? ps->Play() : ps->Stop();
  hurtEffectObj->SetActive(show);
}

// Wreck parts are moved under this node so that they survive the destruction of the car's own
// object. Returns null without a level.
engine::Transform* Car::deadRoot() const {
  if (LevelRuntime::Instance && LevelRuntime::Instance->deadModelRoot)
    return LevelRuntime::Instance->deadModelRoot.Get();
  return LevelRuntime::Instance ? LevelRuntime::Instance->transform() : nullptr;
}

void Car::Death(int reason) {
  if (dead) return;
  LevelRuntime* runtime = LevelRuntime::Instance ? LevelRuntime::Instance.Get() : nullptr;
  if (isHost_) {
    ShakeCamera();
    ResHelper::Haptic(engine::HapticImpulse::Heavy);
    if (runtime) runtime->statistics.hostDeadReason = reason;
  }
  dead = true;
  onCarDead.Invoke();
  EventDispatcher::Singleton().DispatchEvent(EventID::HostDeadBefore);
  SetHp(0);
  const engine::Vector3 position = transform()->position();
  ResHelper::PlayEffect(kExplosionPath, runtime ? runtime->transform() : nullptr, position,
                        kExplosionLifetime);

  engine::Transform* focus = nullptr;
  const bool asRobot = isRobot_ && robotTruck_;
  if (asRobot)
    BuildRobotWreck(focus);
  else
    BuildCarWreck(focus);
  if (IWheels* set = wheels()) set->Death();

  for (auto& [weaponId, weapon] : robotWeapons_)
    if (weapon) engine::Destroy(weapon->gameObject());
  for (auto& [weaponId, list] : carWeapons_)
    for (auto& weapon : list)
      if (weapon) engine::Destroy(weapon->gameObject());
  const bool host = isHost_;
  engine::Destroy(gameObject());
  if (host) {
    EventDispatcher::Singleton().DispatchEvent(EventID::HostDead, engine::Handle<engine::Transform>(focus));
    ResHelper::PlaySound(asRobot ? kRobotDeathSound : kCarDeathSound);
  }
}

void Car::BuildRobotWreck(engine::Transform*& focus) {
  const engine::Vector3 v = velocity();
  engine::Transform* robot = robotTruck_.Get();
  robot->SetParent(deadRoot(), true);
  if (robotCollider) robotCollider->SetEnabled(false);
  robot->gameObject()->SetActive(true);
  if (robotAnimator_) robotAnimator_->SetEnabled(false);
  const float r = engine::Random::Range(2.0f, 20.0f);
  const int deadLayer = Layers::NameToLayer("Dead");
  for (engine::Rigidbody* bone : robot->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
    if (deadLayer >= 0) bone->gameObject()->SetLayer(deadLayer);
    bone->SetDetectCollisions(true);
    bone->SetIsKinematic(false);
    if (auto* c = bone->gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(true);
    bone->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    bone->SetAngularVelocity({engine::Random::Range(-100.0f, 100.0f),
                              engine::Random::Range(-2200.0f, 2100.0f),
                              engine::Random::Range(-1200.0f, 2100.0f)});
    bone->SetVelocity({v.x, v.y + r, v.z});
    bone->SetAngularDrag(0.1f);
    bone->SetDrag(0.2f);
    if (!focus) focus = bone->transform();
  }
}

void Car::BuildCarWreck(engine::Transform*& focus) {
  if (!carTruck_) return;
  engine::Transform* carBody = carTruck_->Find("carBody");
  if (!carBody) return;
  focus = carBody->Find("mainBody");
  const engine::Vector3 v = velocity();
  const int deadLayer = Layers::NameToLayer("Dead");
  const std::vector<engine::Transform*> parts = carBody->children();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    engine::GameObject* part = (*it)->gameObject();
    if (auto* c = part->GetComponent<engine::Collider>()) c->SetEnabled(true);
    part->transform()->SetParent(deadRoot(), true);
    if (deadLayer >= 0) part->SetLayer(deadLayer);
    auto* rb = part->GetComponent<engine::Rigidbody>();
    if (!rb) rb = part->AddComponent<engine::Rigidbody>();
    rb->SetMass(40);
    rb->SetDrag(0.2f);
    rb->SetAngularDrag(0.1f);
    rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    rb->SetVelocity(v + engine::Vector3{engine::Random::Range(-2.0f, 2.0f),
                                        engine::Random::Range(2.0f, 20.0f),
                                        engine::Random::Range(2.0f, 20.0f)});
    rb->SetAngularVelocity({engine::Random::Range(-111100.0f, 111100.0f),
                            engine::Random::Range(-111100.0f, 111100.0f),
                            engine::Random::Range(-111100.0f, 111100.0f)});
    if (!isHost_) engine::Destroy(part, kAiDebrisLifetime);
  }
}

}  // namespace game
