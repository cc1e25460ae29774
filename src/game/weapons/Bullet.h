#pragma once
// One projectile of a remote weapon. Its row's type decides how it travels: a straight shot on a
// tween, a tracking missile that spirals towards its target along a node riding the track, a grenade
// thrown as a physical body, or a beam from the muzzle to the target that hurts at a fixed interval.
// Hits only cars of the other side.
#include <memory>

#include "game/data/VehicleTables.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace engine {
class Collider;
class Collision;
class GameObject;
}  // namespace engine

namespace game {

class Car;
class Weapon;

class Bullet : public engine::Component {
 public:
  engine::Handle<Weapon> weapon;
  // The shot's rows, never null: the table's own rows (which never change once loaded) where they are
  // what the shot was given, else copies kept by the bullet. Until Init, empty rows.
  const BulletBean* cfg = &kNoBullet;
  const WeaponBean* weaponCfg = &kNoWeapon;
  float levelEffectValue = 0;  // the weapon level's damage at the shot
  bool isHost = false;
  engine::Vector3 moveVec;  // straight shots' whole travel
  bool isRobot = false;
  float hurtAdd = 0;  // the shooter's remote damage base
  engine::Handle<engine::Transform> initTarget;
  engine::Handle<engine::Transform> bulletParent;
  engine::Vector3 targetPos;
  float trackRotateAngle = 0;  // degrees
  float tarckRotateDir = 1;
  engine::Handle<engine::Transform> bulletFollowTarget;
  engine::Vector3 traceVel;
  engine::Vector3 traceBulletOldPos;
  bool isShowCase = false;
  float traceShakeRange = 4;
  float traceShakeSpeed = 200;  // degrees per second of the spiral
  engine::Handle<engine::GameObject> fireEft;
  engine::Handle<engine::GameObject> lineBulletHitEft;
  bool isDestroy = false;
  bool hitCounted = false;
  float bornAt_ = 0;  // the run's statistics know this bullet hurt a car
  float traceOffsetDistance = 0;
  float traceOffsetDistanceLerpTime = 0;

  void Init(const BulletBean& cfg, Weapon* weapon, const engine::Vector3& targetDir, bool isRobot,
            float hurtAdd, engine::Transform* fireNode, engine::GameObject* fireEft);
  void Hurt(Car* target);

  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDestroy() override;

 private:
  static const BulletBean kNoBullet;
  static const WeaponBean kNoWeapon;
  std::unique_ptr<BulletBean> ownCfg_;
  std::unique_ptr<WeaponBean> ownWeaponCfg_;
  void InitTracking(const engine::Vector3& carVel);
  void InitBeam(engine::Transform* fireNode);
  void UpdateTracking();
  void UpdateBeam();
  void UpdateLeavingShooter();
  // A thrown grenade goes through the car that threw it until it is clear of it.
  bool leavingShooter_ = false;
  // The car that owns the shot, kept apart from the weapon, which may be gone before its bullets.
  engine::Handle<Car> shooter;
  engine::Handle<engine::Transform> traceNode;
};

}  // namespace game
