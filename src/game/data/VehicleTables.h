#pragma once
// Cars, their level and remould rows, weapons, weapon levels and bullets. Field order is file order.
#include "game/data/BeanDefinition.h"

namespace game {

// m_attribute: CarAttributeBean ids by car level; m_gailiangIds: CarRemouldBean ids by remould level;
// m_suiPianId: the item that is this car's shards; m_way*Value: ads to watch or diamonds to pay.
#define CAR_BEAN_FIELDS(F)              \
  F(int, id)                            \
  F(std::string, icon)                  \
  F(int, name)                          \
  F(std::string, quality)               \
  F(int, maxSpeed)                      \
  F(int, maxAcceleration)               \
  F(int, maxHp)                         \
  F(int, maxKnockDamage)                \
  F(int, maxRomoteDamage)               \
  F(std::string, prefabPath)            \
  F(std::string, robotPrefabPath)       \
  F(VehicleType, type)                  \
  F(std::string, accelerateEffect)      \
  F(std::string, robotAccelerateEffect) \
  F(std::string, tireTrace)             \
  F(IntList, attribute)                 \
  F(IntList, weaponIds)                 \
  F(IntList, gailiangIds)               \
  F(int, suiPianId)                     \
  F(int, unlockSuiPianCount)            \
  F(CarUnlockWay, unlockWay1)           \
  F(int, way1Value)                     \
  F(CarUnlockWay, unlockWay2)           \
  F(int, way2Value)                     \
  F(int, trialNum)                      \
  F(int, trialReward)
ROADBRAWL_DECLARE_BEAN(CarBean, 808695297, CAR_BEAN_FIELDS)

// One row per car level. RPM values are target speeds x 20.
#define CAR_ATTRIBUTE_BEAN_FIELDS(F) \
  F(int, id)                         \
  F(float, feverDuration)            \
  F(int, HP)                         \
  F(int, KnockDamage)                \
  F(int, romoteDamage)               \
  F(float, idleRPM)                  \
  F(float, maxMotorTorque)           \
  F(float, maxRPM)                   \
  F(float, accelerateMaxMotorTorque) \
  F(float, accelerateMaxRPM)         \
  F(float, accelerateDuration)       \
  F(float, accelerateSprintForce)    \
  F(float, maxBrakeTorque)           \
  F(float, maxYawAngle)              \
  F(float, yawSensitivity)           \
  F(float, horizontalSensitivity)    \
  F(int, transformEnergy)            \
  F(float, robotTime)                \
  F(bool, bigBaoYang)                \
  F(int, bigBaoYangAutoTime)         \
  F(int, upgradeCoinCost)
ROADBRAWL_DECLARE_BEAN(CarAttributeBean, 252375022, CAR_ATTRIBUTE_BEAN_FIELDS)

// One row per remould level; every value is added on top of the car-level row.
#define CAR_REMOULD_BEAN_FIELDS(F) \
  F(int, id)                       \
  F(int, hp)                       \
  F(int, knockDamage)              \
  F(int, romoteDamage)             \
  F(int, acceleration)             \
  F(int, speed)                    \
  F(int, needLevel)                \
  F(int, remouldCostNum)
ROADBRAWL_DECLARE_BEAN(CarRemouldBean, 1725818988, CAR_REMOULD_BEAN_FIELDS)

// m_bulletIds, m_bulletDelays and m_bulletAngleOffsets run in parallel by index; m_levelIds are the
// WeaponLevelBean ids by weapon level.
#define WEAPON_BEAN_FIELDS(F)            \
  F(int, id)                             \
  F(WeaponType, type)                    \
  F(std::string, icon)                   \
  F(std::string, qualityIcon)            \
  F(int, description)                    \
  F(std::string, inCarPrefabPath)        \
  F(std::string, inRobotPrefabPath)      \
  F(StringList, carConnectPoints)        \
  F(StringList, carInitAniNames)         \
  F(std::string, robotLeftConnectPoint)  \
  F(std::string, robotRightConnectPoint) \
  F(float, carCd)                        \
  F(float, robotCd)                      \
  F(float, duration)                     \
  F(float, hurtStartTime)                \
  F(float, hurtEndTime)                  \
  F(float, aimUpAngle)                   \
  F(float, attackAngle)                  \
  F(std::string, attackEftPrefabPath)    \
  F(std::string, hitEftPrefabPath)       \
  F(int, hitSound)                       \
  F(std::string, attackAniName)          \
  F(std::string, backAttackAniName)      \
  F(float, attackAniDelay)               \
  F(StringList, bulletFirePoints)        \
  F(IntList, bulletIds)                  \
  F(FloatList, bulletDelays)             \
  F(FloatList, bulletAngleOffsets)       \
  F(float, robotHurtAddRate)             \
  F(IntList, levelIds)
ROADBRAWL_DECLARE_BEAN(WeaponBean, 1990526349, WEAPON_BEAN_FIELDS)

// m_effectValue is damage, added hit points, or added revolutions/torque depending on the weapon type.
#define WEAPON_LEVEL_BEAN_FIELDS(F) \
  F(int, id)                        \
  F(float, effectValue)             \
  F(float, scale)                   \
  F(int, upgradeCoin)               \
  F(int, needGaiLiangLevel)         \
  F(float, showScale)               \
  F(float, attackDistance)
ROADBRAWL_DECLARE_BEAN(WeaponLevelBean, 1515771627, WEAPON_LEVEL_BEAN_FIELDS)

#define BULLET_BEAN_FIELDS(F)      \
  F(int, id)                       \
  F(std::string, prefabPath)       \
  F(std::string, hitEftPrefabPath) \
  F(BulletType, type)              \
  F(float, speed)                  \
  F(float, maxLifeTime)            \
  F(float, lineBulletHurtInterval)
ROADBRAWL_DECLARE_BEAN(BulletBean, 841009862, BULLET_BEAN_FIELDS)

}  // namespace game
