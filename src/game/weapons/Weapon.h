#pragma once
// Base component of every weapon a car carries. A weapon exists twice per car, once mounted on the
// car body and once held by the robot; only the current form's copy is active. The base does the
// mounting into the hands, the level row, the cooldown cycle (idle -> searching -> attacking), the
// target search and the damage rule shared by all kinds.
#include "game/data/VehicleTables.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace engine {
class GameObject;
}

namespace game {

class Car;

class Weapon : public engine::Component {
 public:
  WeaponBean cfg;
  WeaponLevelBean levelCfg;
  bool isRobot = false;
  engine::Handle<Car> car;
  engine::Handle<engine::Transform> target;  // none while idle
  float holdTime = 0;                        // seconds since the last attack started
  bool isUse = false;                        // an attack is running
  engine::Handle<engine::Transform> robotLeftConnect;
  engine::Handle<engine::Transform> robotRightConnect;
  float useHoldTime = 0;  // seconds since the running attack started
  engine::Handle<engine::TrailRenderer> weaponTrail;
  bool isHost = false;

  virtual void Init(Car* car, const WeaponBean& cfg, bool isRobot, int weaponLevel, int index);
  // Re-reads the level row for the archive's level of this weapon on this car.
  virtual void Upgrade();
  virtual void MirrorRobotAllWeapon(bool right);
  virtual void Use();
  virtual void End();
  // End plus a fresh cooldown, cancelling the weapon's pending calls (form change, destruction).
  virtual void Break();
  virtual void SearchTarget();
  void Update() override;
  virtual void Hurt(Car* target);
  void OnDisable() override;
  void OnDestroy() override;
  virtual void UpdateLevel() {}
  void StartTrail();
  void StopTrail();

  // Cooldown of the current version: 2 s on a display car.
  float CurrentCd() const;

  // Gets or adds the component for cfg.type on `weaponObject` and initialises it; null (logged) for
  // an unknown type.
  static Weapon* NewWeapon(engine::GameObject* weaponObject, Car* car, bool isRobot, const WeaponBean& cfg,
                           int level, int index);

 protected:
  // Damage of one hit with the car's base for this weapon kind.
  int HitDamage() const;
  void LoadLevelRow(int index);
};

}  // namespace game
