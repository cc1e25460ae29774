#pragma once
// The vehicle actor of a race: one component on the car's scene object, shared by the player's car
// (CarHost) and the computer-driven cars (CarAI). This is the part of the car the level world talks
// to — running order, energy, start and stop, death; driving, wheels, the robot form and weapons
// build on it.
#include "game/core/Callback.h"
#include "game/data/VehicleTables.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Rigidbody.h"

namespace game {

enum class CarState { Normal = 0, OutOfControl = 1, Approaching = 2, Dead = 3, Aligning = 4, Turning = 5 };

class Car : public engine::Component {
 public:
  // Half-width of the drivable band; steering targets stay inside -roadWidth..roadWidth.
  static constexpr float roadWidth = 5.3f;

  bool joinRank = true;  // counts in the running order
  bool isRobot = false;
  bool dead = false;
  bool isHost = false;
  bool drive = false;  // motor on
  bool isPlaying = false;
  bool isShowCase = false;
  bool enableEffectZone = true;  // accelerator ramps work for this car
  int initLevel = 1;             // level given to SetAttribute; negative = top level

  // Coasting: the player lifted the finger, so the target speed and torque drop.
  bool idlingDrive() const { return _idlingDrive; }
  void SetIdlingDrive(bool value) { _idlingDrive = value; }

  bool isDelayStop = false;  // coasting stop at the end of the race
  float delayStopDistance = 0;
  float delayStopStartZ = 0;

  const CarBean* cfg = nullptr;
  const CarAttributeBean* attribute = nullptr;
  const CarRemouldBean* gaiLiangAttribute = nullptr;

  // The car's rigid body, found on the car object when first needed.
  engine::Handle<engine::Rigidbody> rigbody;

  Callback<> onCarInit;
  Callback<> onCarDead;
  Callback<> onRank;
  Callback<int> onGetHurt;

  int id() const { return cfg ? cfg->id() : 0; }
  bool IsDead() const { return dead; }

  // Place in the running order. Setting it notifies onRank; the host also raises HostRankChange
  // when the value changed.
  int rank() const { return _rank; }
  void SetRank(int value);

  // Transform energy, clamped to 0..attribute.transformEnergy. The host raises HostEnergyChange;
  // reaching the full amount in car form turns the car into the robot.
  float energy() const { return _energy; }
  void SetEnergy(float value);

  virtual void SetAttribute(int level);
  virtual void SetGaiLiangAttribute(int level);
  int GetCarLevel() const;
  virtual int GetWeaponLevel(int weaponId) const;

  virtual void Play();
  virtual void Stop(bool keepVel);
  void DelayStopDrive(float distance, float refZ);

  // Dies once; later calls are ignored. reason: 1 = hit points used up, 2 = deadly obstacle.
  virtual void Death(int reason);
  virtual void TransformToRobot(bool withEffect);

  // The car's velocity (zero without a rigid body).
  engine::Vector3 velocity() const;

  void OnDestroy() override;

 protected:
  engine::Rigidbody* body();

  int _rank = 1;
  bool _idlingDrive = false;
  float _energy = 0;
  engine::Vector3 saveKeepVel;
};

}  // namespace game
