#pragma once
// Guns and launchers: each attack fires a volley, one bullet per fire index with its own delay,
// angle offset and muzzle. A car-body version may carry a turret part "rotateObj" that turns
// towards the target while an attack runs and back to rest after it.
#include <vector>

#include "game/weapons/Weapon.h"
#include "platform/core/Vector3.h"

namespace game {

class RemoteWeapon : public Weapon {
 public:
  std::vector<engine::Handle<engine::Transform>> bulletFireNodes;  // muzzles by fire index
  engine::Handle<engine::Transform> rotateObjTrans;                // optional turret part
  bool targetIsLeft = true;                                        // the hand the robot raises
  engine::Vector3 lastFireDir;  // reused when the target is lost mid-volley

  void Init(Car* car, const WeaponBean& cfg, bool isRobot, int weaponLevel, int index) override;
  void End() override;
  void Break() override;
  void Use() override;
  void Update() override;

  // Aim direction from `ref`: at the target's middle, or straight ahead; tilted up by aimUpAngle.
  engine::Vector3 GetAimTargetDir(const engine::Transform* ref) const;

 private:
  void Fire(int bulletId, float angleOffset, int fireIndex);
  void Spawn(int bulletId, float angleOffset, int fireIndex);
};

}  // namespace game
