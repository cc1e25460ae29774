/*
 * Deals damage by touch for both forms of a blade. Trigger events reach ContactTest, which drops
 * touches while unarmed or between cars of one side, applies the form's repeat rule and passes the
 * victim to Hurt. The robot form follows the base attack cycle: Use empties the hit list, and the
 * base Update advances the useHoldTime that the damage window is checked against. The car-body
 * form keeps isUse set, which holds the base Update short of its cooldown and target search.
 */
#include "game/weapons/MeleeWeapon.h"

#include <algorithm>

#include "game/core/Layers.h"
#include "game/level/CameraRig.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "game/weapons/WeaponHit.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

void RemoveBody(engine::GameObject* g) {
  if (auto* body = g->GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(body);
}

}  // namespace

void MeleeWeapon::Init(Car* owner, const WeaponBean& weaponCfg, bool robot, int weaponLevel, int index) {
  Weapon::Init(owner, weaponCfg, robot, weaponLevel, index);
  if (const int layer = Layers::NameToLayer("MeleeWeapon"); layer >= 0) gameObject()->SetLayer(layer);
  if (!isRobot) {
    isUse = true;
    RemoveBody(gameObject());
  } else {
    const float s = levelCfg.scale();
    transform()->SetLocalScale({s, s, s});
    if (owner) {
      if (engine::Transform* robotBody = owner->robotTruck())
        if (engine::GameObject* node =
                ResHelper::FindGameObjectByNameInAllChildren(robotBody->gameObject(), "daoguang"))
          attactStartEftNode = node->transform();
    }
  }
  hurtTimeInterval = WeaponHit::ContactInterval(hurtTimeInterval);
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetIsTrigger(true);
}

void MeleeWeapon::Use() {
  Weapon::Use();
  Car* owner = car.Get();
  if (owner && target) {
    const bool right = target->position().x - transform()->position().x > 0;
    owner->SetrobotMirrorValue(right);
    owner->MirrorRobotAllWeapon(right);
    if (engine::Animator* animator = owner->robotAnimator()) animator->CrossFade(cfg.attackAniName(), 0.15f);
  }
  if (attactStartEftNode && !cfg.attackEftPrefabPath().empty())
    ResHelper::PlayEffect(cfg.attackEftPrefabPath(), attactStartEftNode.Get(), 2.0f);
  // Lets the new strike hurt cars that the previous one already hit.
  curBeAttackCars.clear();
}

void MeleeWeapon::Update() {
  Weapon::Update();
  if (isRobot) transform()->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
}

void MeleeWeapon::OnEnable() {
  // Hiding the body ran Break, which cleared isUse. The car check skips an enable that comes
  // before Init has set the owner.
  if (!isRobot && car) isUse = true;
}

void MeleeWeapon::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  // Obstacles are pushed along the car's velocity and never reach the damage test, even those
  // without a body.
  if (other->gameObject()->layer() == Layers::Obstacle) {
    Car* owner = car.Get();
    auto* body = other->GetComponent<engine::Rigidbody>();
    if (body && owner) body->AddForceAtPosition(owner->velocity() * 100.0f, transform()->position());
    return;
  }
  ContactTest(other);
}

void MeleeWeapon::OnTriggerStay(engine::Collider* other) {
  // The car-body interval needs retesting while contact lasts; the robot form tests only new
  // touches.
  if (!isRobot && other) ContactTest(other);
}

void MeleeWeapon::ContactTest(engine::Collider* other) {
  Car* owner = car.Get();
  if (!isUse || !owner || !owner->drive()) return;
  Car* victim = other->GetComponentInParent<Car>();
  if (!victim || victim->isHost() == owner->isHost()) return;
  if (isRobot) {
    // Checked before the car is recorded, so a touch outside the window does not use up its one
    // hit. With a window of 0.2 to 0.5, a touch at 0.1 is dropped and one at 0.5 still counts.
    if (useHoldTime < cfg.hurtStartTime() || useHoldTime > cfg.hurtEndTime()) return;
    const engine::Handle<Car> handle(victim);
    if (std::find(curBeAttackCars.begin(), curBeAttackCars.end(), handle) != curBeAttackCars.end()) return;
    curBeAttackCars.push_back(handle);
  } else {
    const double now = engine::Time::timeAsDouble();
    auto last = carBeAttackLastTimes.find(victim->GetInstanceID());
    // With an interval of 0.2, a hit at 10.0 blocks contact at 10.15 but not at 10.25.
    if (last != carBeAttackLastTimes.end() && now - last->second < hurtTimeInterval) return;
    carBeAttackLastTimes[victim->GetInstanceID()] = now;
  }
  Hurt(victim);
}

void MeleeWeapon::Hurt(Car* victim) {
  Weapon::Hurt(victim);
  if (isHost) {
    if (cfg.hitSound() != 0) ResHelper::PlaySound(cfg.hitSound());
    CameraRig::Shake();
  }
  ResHelper::PlayEffect(cfg.hitEftPrefabPath(), transform()->position(), 1.5f);
}

void MeleeWeapon::OnDestroy() {
  Weapon::OnDestroy();
  RemoveBody(gameObject());
}

}  // namespace game
