#pragma once
// Blades and rams: they hurt by contact. The car-body version is always armed and hurts each car at
// most once per hurtTimeInterval while touching it; the robot version strikes on its cooldown and
// hurts each car once per strike, inside the strike's damage window.
#include <unordered_map>
#include <vector>

#include "game/weapons/Weapon.h"

namespace engine {
class Collider;
}

namespace game {

class MeleeWeapon : public Weapon {
 public:
  std::vector<engine::Handle<Car>> curBeAttackCars;      // hit by the running robot strike
  std::unordered_map<int, double> carBeAttackLastTimes;  // car instance id -> time of its last hit
  float hurtTimeInterval = 0.2f;
  engine::Handle<engine::Transform> attactStartEftNode;

  void Init(Car* car, const WeaponBean& cfg, bool isRobot, int weaponLevel, int index) override;
  void Use() override;
  void Update() override;
  // A car-body blade is re-armed when its body shows again after the robot form.
  void OnEnable() override;
  void Hurt(Car* target) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnDestroy() override;

 private:
  void ContactTest(engine::Collider* other);
};

}  // namespace game
