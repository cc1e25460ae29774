/*
 * Turns one attack into a volley of bullets and aims the gun while the attack runs. The base
 * Update calls Use, which sends each configured bullet through Fire, at once or after its delay;
 * Fire starts the animation, and Spawn creates the Bullet at its muzzle, later still for a robot.
 * The waiting calls belong to this component, so Break cancels them, while End only drops the
 * target and lets late shots go in the last known direction. Robot guns also share the IK callback
 * of their car between Use and End.
 */
#include "game/weapons/RemoteWeapon.h"

#include <functional>
#include <vector>

#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/AnimatorIKHolder.h"
#include "game/vehicles/Car.h"
#include "game/weapons/Bullet.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

// An index past the end is normal here: a bullet with no entry in a shorter delay or angle list
// gets the fallback.
template <class T>
T At(const std::vector<T>& list, int i, T fallback) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : fallback;
}

// Head and gun hand of the robot towards the target's middle, for this IK pass only.
void AimRobot(const RemoteWeapon& gun) {
  Car* owner = gun.car.Get();
  engine::Transform* target = gun.target.Get();
  engine::Animator* animator = owner ? owner->robotAnimator() : nullptr;
  if (!target || !animator) return;
  const engine::Vector3 at = target->position() + engine::Vector3(0, 1.2f, 0);
  animator->SetLookAtWeight(1.0f, 0.0f, 1.0f);
  animator->SetLookAtPosition(at);
  const engine::AvatarIKGoal hand =
      gun.targetIsLeft ? engine::AvatarIKGoal::LeftHand : engine::AvatarIKGoal::RightHand;
  animator->SetIKPositionWeight(hand, 1.0f);
  animator->SetIKPosition(hand, at);
}

// The holder has a single callback slot, so every gun aiming through it shares one entry; whatever
// else was listening there is kept and still called.
struct AimHooks {
  std::vector<engine::Handle<RemoteWeapon>> guns;
  std::function<void(int)> others;
  void operator()(int layer) const {
    // Runs first, so where both set the same aim the guns have the last word.
    if (others) others(layer);
    for (const engine::Handle<RemoteWeapon>& gun : guns)
      if (const RemoteWeapon* g = gun.Get()) AimRobot(*g);
  }
};

void Unhook(AnimatorIKHolder* holder, const RemoteWeapon* gun) {
  // Gives null when the slot is empty or holds some other callback, and then there is nothing to
  // undo.
  AimHooks* hooks = holder ? holder->onIkCall.target<AimHooks>() : nullptr;
  if (!hooks) return;
  // Entries of destroyed guns are swept out along with this one.
  std::erase_if(hooks->guns, [gun](const engine::Handle<RemoteWeapon>& h) { return !h || h.Get() == gun; });
  if (hooks->guns.empty()) {
    // Moved to a local first, because assigning to the slot destroys the AimHooks object that owns
    // this function.
    std::function<void(int)> rest = std::move(hooks->others);
    holder->onIkCall = std::move(rest);
  }
}

void Hook(AnimatorIKHolder* holder, RemoteWeapon* gun) {
  if (!holder) return;
  // Removing the gun first keeps it from being listed twice when attacks follow one another.
  Unhook(holder, gun);
  if (AimHooks* hooks = holder->onIkCall.target<AimHooks>()) {
    hooks->guns.emplace_back(gun);
    return;
  }
  // The first gun wraps whatever the slot held; Unhook puts that back once the last gun has left.
  AimHooks hooks{{engine::Handle<RemoteWeapon>(gun)}, std::move(holder->onIkCall)};
  holder->onIkCall = std::move(hooks);
}

AnimatorIKHolder* IkHolderOf(const engine::Handle<Car>& car) {
  Car* owner = car.Get();
  return owner ? owner->robotIkHolder() : nullptr;
}

}  // namespace

void RemoteWeapon::Init(Car* owner, const WeaponBean& weaponCfg, bool robot, int weaponLevel, int index) {
  // Must come first: it fills cfg and levelCfg, which the scale and the muzzle names are read
  // from.
  Weapon::Init(owner, weaponCfg, robot, weaponLevel, index);
  const float s = levelCfg.scale();
  transform()->SetLocalScale({s, s, s});
  bulletFireNodes.clear();
  for (const std::string& name : cfg.bulletFirePoints()) {
    engine::GameObject* node = ResHelper::FindGameObjectByNameInAllChildren(gameObject(), name);
    if (!node) engine::Log::Errorf("weapon {}: muzzle \"{}\" is missing", cfg.id(), name);
    // A missing muzzle still takes a place in the list, so the later ones keep their fire index.
    // If the second of three is missing, index 2 still finds the third.
    bulletFireNodes.emplace_back(node ? node->transform() : nullptr);
  }
  engine::Transform* turret = transform()->Find("rotateObj");
  // Only a direct child counts as the turret; without one, Update leaves the aiming out.
  rotateObjTrans = turret && turret->parent() == transform() ? turret : nullptr;
}

void RemoteWeapon::End() {
  // The base Break calls the virtual End, so Unhook runs twice on that path; the second run finds
  // nothing to remove.
  Unhook(IkHolderOf(car), this);
  Weapon::End();
}

void RemoteWeapon::Break() {
  Unhook(IkHolderOf(car), this);
  Weapon::Break();
}

void RemoteWeapon::Use() {
  Weapon::Use();
  Car* owner = car.Get();
  if (isRobot && owner && target) {
    Hook(owner->robotIkHolder(), this);
    const bool right = target->position().x - transform()->position().x > 0;
    owner->SetrobotMirrorValue(right);
    targetIsLeft = !right;
    owner->MirrorRobotAllWeapon(right);
  }
  const std::vector<int>& ids = cfg.bulletIds();
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    const float delay = At(cfg.bulletDelays(), i, 0.0f);
    const float angle = At(cfg.bulletAngleOffsets(), i, 0.0f);
    // With delays {0, 0.2} and three bullets, the first and third leave at once and the second 0.2
    // seconds later.
    if (delay <= 0.0001f) {
      Fire(ids[i], angle, i);
    } else {
      engine::Tweens::DelayedCall(this, delay,
                                  [self = engine::Handle<RemoteWeapon>(this), id = ids[i], angle, i] {
                                    if (self) self->Fire(id, angle, i);
                                  });
    }
  }
}

void RemoteWeapon::Fire(int bulletId, float angleOffset, int fireIndex) {
  if (Car* owner = car.Get()) {
    const std::string* state = &cfg.attackAniName();
    // A target at a lower z than the car is behind it, and takes the backward animation if the row
    // has one.
    if (target && target->position().z < owner->transform()->position().z && !cfg.backAttackAniName().empty())
      state = &cfg.backAttackAniName();
    if (engine::Animator* animator = owner->robotAnimator(); animator && !state->empty())
      animator->CrossFade(*state, 0.15f);
  }
  // Added to the bullet's own delay: 0.2 there and 0.3 here put a robot's shot 0.5 seconds after
  // Use.
  const float delay = isRobot ? cfg.attackAniDelay() : 0.0f;
  if (delay <= 0.001f) {
    Spawn(bulletId, angleOffset, fireIndex);
  } else {
    engine::Tweens::DelayedCall(
        this, delay, [self = engine::Handle<RemoteWeapon>(this), bulletId, angleOffset, fireIndex] {
          if (self) self->Spawn(bulletId, angleOffset, fireIndex);
        });
  }
}

void RemoteWeapon::Spawn(int bulletId, float angleOffset, int fireIndex) {
  const BulletBean* row = GameDataManager::Instance().BulletContainer.GetBean(bulletId);
  if (!row) {
    engine::Log::Error("不能找到子弹配置," + std::to_string(bulletId));
    return;
  }
  engine::Transform* muzzle = At(bulletFireNodes, fireIndex, engine::Handle<engine::Transform>()).Get();
  if (!muzzle) {
    engine::Log::Errorf("weapon {}: no muzzle for fire index {}", cfg.id(), fireIndex);
    return;
  }
  // Parented to the level rather than the gun, so the shot does not move along with the car.
  engine::Transform* parent = LevelRuntime::Instance ? LevelRuntime::Instance->transform() : nullptr;
  engine::GameObject* shot = ResHelper::Instantiate(row->prefabPath(), parent);
  if (!shot) return;
  shot->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());

  engine::Vector3 dir = lastFireDir;
  if (target) {
    dir = target->position() - muzzle->position() + engine::Vector3(0, 1, 0);
    // Saved before the angle offset is applied, so a later shot without a target turns from the
    // plain direction instead of adding its offset to this one's.
    lastFireDir = dir;
  }
  dir = engine::Quaternion::AngleAxis(angleOffset, muzzle->up()) * dir;

  engine::GameObject* flash =
      cfg.attackEftPrefabPath().empty()
          ? nullptr
          : ResHelper::PlayEffect(cfg.attackEftPrefabPath(), muzzle, row->maxLifeTime());
  Car* owner = car.Get();
  auto* bullet = shot->AddComponent<Bullet>();
  bullet->Init(*row, this, dir, isRobot, owner ? owner->longRangeHurtBaseValue() : 0.0f, muzzle, flash);
  if (isHost && cfg.hitSound() != 0) ResHelper::PlaySound(cfg.hitSound());
}

void RemoteWeapon::Update() {
  Weapon::Update();
  engine::Transform* turret = rotateObjTrans.Get();
  if (isRobot || !turret) return;
  // Turns by a share of the remaining angle, so the turret slows as it closes in: a 0.02 second
  // frame covers 6 percent of it.
  const float t = 3.0f * engine::Time::deltaTime();
  if (isUse) {
    const engine::Vector3 up = transform()->parent() ? transform()->parent()->up() : engine::Vector3::up;
    const engine::Quaternion look = engine::Quaternion::LookRotation(GetAimTargetDir(transform()), up);
    turret->SetRotation(engine::Quaternion::Slerp(turret->rotation(), look, t));
  } else {
    turret->SetLocalRotation(
        engine::Quaternion::Slerp(turret->localRotation(), engine::Quaternion::identity, t));
  }
}

engine::Vector3 RemoteWeapon::GetAimTargetDir(const engine::Transform* ref) const {
  engine::Vector3 v =
      target ? target->position() + engine::Vector3::up - ref->position() : transform()->forward();
  const engine::Vector3 axis = engine::Vector3::Cross(v, engine::Vector3::up);
  // A direction straight up or down has no sideways axis to tilt around, so it is returned as it
  // is.
  if (axis.magnitude() < 1e-6f) return v;
  return engine::Quaternion::AngleAxis(cfg.aimUpAngle(), axis) * v;
}

}  // namespace game
