#pragma once
// The vehicle actor of a race: one component on the car's scene object, shared by the player's car
// (CarHost), the computer-driven cars (CarAI) and the garage's display car. It builds itself from its
// resource and table rows, drives (speed from the wheel colliders, sideways motion set directly from
// the steering target), boosts, loses control after crashes, takes damage, dies into a wreck, and
// turns into the walking robot and back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Callback.h"
#include "game/data/VehicleTables.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/res/ComponentFields.h"

namespace game {

class IWheels;
class CarWheels;
class RobotWheels;
class Weapon;
class AnimatorIKHolder;

enum class CarState { Normal = 0, OutOfControl = 1, Approaching = 2, Dead = 3, Aligning = 4, Turning = 5 };

class Car : public engine::Component {
 public:
  // Half-width of the drivable band; steering targets stay inside -roadWidth..roadWidth.
  static constexpr float roadWidth = 5.3f;
  // Steering sets the sideways speed at once in free driving. Only near something solid beside the car
  // is it limited: towards a wall or car within reach it may be at most kSideImpactSpeed plus the
  // gap over kSideApproachTime (so the car meets it at about kSideImpactSpeed, units/s), and while the
  // side touches it the speed towards it grows by at most kMaxSteerAcceleration (units/s^2): the car
  // presses with a tyre's grip instead of ramming anew every frame.
  static constexpr float kSideImpactSpeed = 5.0f;
  static constexpr float kSideApproachTime = 0.1f;
  static constexpr float kMaxSteerAcceleration = 16.0f;
  // Below this sideways speed (units/s) nothing beside the car is looked for.
  static constexpr float kFreeSidewaysSpeed = 1.0f;
  // A contact whose normal has at least this sideways share blocks that side, for this long after it
  // (seconds): a car that bounced off comes back with the grip, not at the approach speed.
  static constexpr float kSideContactNormal = 0.6f;
  static constexpr float kSideContactMemory = 0.3f;
  // Boosts closer together than this give no new push.
  static constexpr float kAccelerateInterval = 0.3f;
  static constexpr const char* kHurtSmokePath = "Effect/ITO/hurtsmoke";
  static constexpr const char* kExplosionPath = "Effect/ITO/baozha";

  Car();
  ~Car() override;

  // Subscribers: the car props (and tests).
  Callback<> onCarInit;
  Callback<> onCarDead;
  Callback<> onRank;
  Callback<int> onGetHurt;

  // --- what the creator sets before Init ---
  const CarBean* cfg() const { return cfg_; }
  void SetCfg(const CarBean* value) { cfg_ = value; }
  bool joinRank() const { return joinRank_; }  // counts in the running order
  void SetJoinRank(bool value) { joinRank_ = value; }
  bool isHost() const { return isHost_; }  // the player's car
  void SetIsHost(bool value) { isHost_ = value; }
  void SetEnableEffectZone(bool value) { enableEffectZone = value; }  // accelerator ramps work for it
  void SetDefaultTireEffectName(std::string value) { defaultTireEffectName = std::move(value); }
  // Give a boost on the next Play (a revival).
  bool playAccelerate() const { return playAccelerate_; }
  void SetPlayAccelerate(bool value) { playAccelerate_ = value; }

  // --- state others read ---
  bool isRobot() const { return isRobot_; }
  bool drive() const { return drive_; }  // motor on
  void SetDrive(bool value) { drive_ = value; }
  bool isAccelerating() const { return isAccelerating_; }
  bool isShowCase() const { return isShowCase_; }  // the garage's display car
  const CarAttributeBean* attribute() const { return attribute_; }
  float idleRPM() const { return idleRPM_; }
  float maxBrakeTorque() const { return maxBrakeTorque_; }
  engine::Rigidbody* rigbody() const { return rigbody_.Get(); }
  engine::Transform* carTruck() const { return carTruck_.Get(); }      // "trunk"
  engine::Transform* robotTruck() const { return robotTruck_.Get(); }  // the robot body
  engine::Animator* robotAnimator() const { return robotAnimator_.Get(); }
  AnimatorIKHolder* robotIkHolder() const;
  engine::Transform* weaponVirtualTarget() const { return weaponVirtualTarget_.Get(); }
  engine::Transform* particleTraceNode() const { return particleTraceNode_.Get(); }
  // The mounted weapons by weapon id (WeaponMount fills them).
  const std::map<int, std::vector<engine::Handle<Weapon>>>& carWeapons() const { return carWeapons_; }
  const std::map<int, engine::Handle<Weapon>>& robotWeapons() const { return robotWeapons_; }
  // Bonuses of the add-speed and add-motor support weapons.
  float weaponAddRpm() const { return weaponAddRpm_; }
  void SetWeaponAddRpm(float value) { weaponAddRpm_ = value; }
  float weaponAddMotor() const { return weaponAddMotor_; }
  void SetWeaponAddMotor(float value) { weaponAddMotor_ = value; }

  // The fields a car resource may preset (joinRank, enableEffectZone, isShowCase,
  // defaultTireEffectName, boxCastSize); everything else comes from the tables at Init.
  static std::vector<engine::FieldInfo> ContentFields();

  // --- derived values ---
  // Target speeds ("RPM" = units per second x 20) and torques with the support-weapon and remould
  // bonuses; the setters store the base only.
  float maxRPM() const;
  void SetMaxRPM(float value) { _maxRPM = value; }
  float accelerateMaxRPM() const;
  void SetAccelerateMaxRPM(float value) { _accelerateMaxRPM = value; }
  float maxMotorTorque() const;
  void SetMaxMotorTorque(float value) { _maxMotorTorque = value; }
  float accelerateMaxMotorTorque() const;
  void SetAccelerateMaxMotorTorque(float value) { _accelerateMaxMotorTorque = value; }

  float targetX() const { return _targetX; }
  void SetTargetX(float value) { _targetX = value; }
  CarState state() const { return _state; }
  void SetState(CarState value);
  bool idlingDrive() const { return _idlingDrive; }
  void SetIdlingDrive(bool value) { _idlingDrive = value; }

  // Place in the running order. Setting it notifies onRank; the host also raises HostRankChange
  // when the value changed.
  int rank() const { return _rank; }
  void SetRank(int value);

  // Transform energy, clamped to 0..attribute.transformEnergy. The host raises HostEnergyChange;
  // reaching the full amount in car form turns the car into the robot.
  float energy() const { return _energy; }
  void SetEnergy(float value);

  // Hit points: bases plus the defense-weapon and remould bonuses. The setters store the base; the
  // host raises HostHPChange.
  int hp() const;
  void SetHp(int value);
  int maxHP() const;
  void SetMaxHP(int value);
  float meleeHurtBaseValue() const;
  float longRangeHurtBaseValue() const;

  // The wheel set of the current form (null before Init).
  IWheels* wheels() const;

  int id() const { return cfg_ ? cfg_->id() : 0; }
  bool IsDead() const { return dead; }

  // --- building ---
  virtual void SetAttribute(int level);
  virtual void SetGaiLiangAttribute(int level);
  // Takes the driving and hit-point values of one car-level row (SetAttribute finds the row).
  void SetAttributeRow(const CarAttributeBean* row);
  // Builds the car from its resource; a car resource missing a required node is logged and the car
  // stays unbuilt (it never drives by itself).
  virtual void Init();
  bool isInit() const { return _isInit; }
  int GetCarLevel() const;
  virtual int GetWeaponLevel(int weaponId) const;
  void AddWeapon(int cfgId, int level);
  void MirrorRobotAllWeapon(bool right);

  // --- driving ---
  virtual void Play();
  virtual void Stop(bool keepVel);
  void DelayStopDrive(float distance, float refZ);
  void StartAccelerate(float duration, const engine::Vector3& normal);
  void StopAccelerate();
  void SyncAccelerateEffect();
  void OnOutControlEnter(float time);
  // World-aligned box casts from the centre of "boxCastSize".
  bool BoxCast(const engine::Vector3& direction, engine::RaycastHit& hit, float distance, int layerMask);
  bool BoxCast(const engine::Vector3& direction, const engine::Vector3& castSize, engine::RaycastHit& hit,
               float distance, int layerMask);

  // --- damage ---
  void SubHP(int value);
  void AddMaxHP(int value);
  // Dies once; later calls are ignored. reason: 1 = hit points used up, 2 = deadly obstacle.
  virtual void Death(int reason);
  void SyncHurtSmokeEffect();

  // --- robot form ---
  void TransformToRobot(bool adjustTrans);
  void TransformToRobotDirect();
  void TransformToCar(bool adjustTrans);
  float robotAniSpeedValue() const;
  void SetrobotAniSpeedValue(float value);
  void SetrobotAniTurnValue(float value);
  void SetrobotAniIsRunValue(bool value);
  void SetrobotMirrorValue(bool value);

  // The car's velocity (zero without a rigid body).
  engine::Vector3 velocity() const;

  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  // Subclasses that handle contacts call these first: they note what the car touches at its sides.
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  // Something solid touched the car's left (right) side within kSideContactMemory seconds.
  bool blockedLeft() const;
  bool blockedRight() const;

 protected:
  engine::Rigidbody* body();
  void SetVelocity(const engine::Vector3& v);
  virtual void UpdateState();
  void HorizontalMove(float dt);
  float ClampTargetX(float dt);
  float RayCastAccelerationPoint(const engine::Vector3& dir);
  void AirRighting(float dt, bool fly);
  float AdjustY();
  void UpdateOutOfControl(float dt);
  void UpdateRobotAnimation(float dt, float h);

  bool _isInit = false;

  // State the car kinds (host, computer car, display car) drive themselves.
  bool isRobot_ = false;
  bool isHost_ = false;
  bool drive_ = false;
  bool isShowCase_ = false;
  bool isPlaying = false;    // simulated, between Play and Stop
  bool isDelayStop = false;  // coasting stop at the end of the race
  float outOfControlTime = 0.5f;
  float stateHoldTime = 0;  // seconds in the current state
  float maxMotorTorqueOriginal = 1;
  const CarBean* cfg_ = nullptr;
  engine::Vector3 boxCastSize{1, 10, 2};  // half extents of the side and forward probes
  engine::Handle<engine::Transform> boxCastSizeTrans;

 private:
  friend class WeaponMount;     // mounts into carWeapons_ and robotWeapons_
  friend struct CarTestAccess;  // tests build partial cars by hand (tests/support/CarTestAccess.h)

  bool joinRank_ = true;
  engine::Handle<engine::Transform> carTruck_;
  engine::Handle<engine::Transform> robotTruck_;
  engine::Handle<engine::Transform> carHurtEftNode;
  engine::Handle<engine::Transform> robotHurtEftNode;
  engine::Handle<engine::GameObject> hurtEffectObj;
  std::vector<engine::Handle<engine::ParticleSystem>> hurtEffectPartics;
  engine::Handle<engine::Collider> robotCollider;
  std::unique_ptr<RobotWheels> robotWheels;
  std::unique_ptr<CarWheels> carWheels;
  bool dead = false;
  float _targetX = 0;
  float accelerateDuration = 1;
  float accelerateSprintForce = 8;
  float idleRPM_ = 1;
  float _accelerateMaxRPM = 1;
  float _maxRPM = 1;
  float _maxMotorTorque = 1;
  float _accelerateMaxMotorTorque = 1;
  float maxBrakeTorque_ = 1;
  bool playAccelerate_ = false;
  CarState _state = CarState::Normal;
  bool _idlingDrive = false;
  bool enableEffectZone = true;
  std::string defaultTireEffectName;  // stored only
  const CarAttributeBean* attribute_ = nullptr;
  const CarRemouldBean* gaiLiangAttribute = nullptr;
  engine::Handle<engine::Rigidbody> rigbody_;
  engine::Handle<engine::GameObject> colliderBody;  // "bodyCollider"
  int accelerationMask = 0;
  int roadMask = 0;
  float minHorizontalOffsetFactor = 0;
  float accelerateTimeRemaining = 0;
  bool isAccelerating_ = false;
  float lastAccelerateTime = 0;
  std::vector<engine::Handle<engine::ParticleSystem>> carAccelerateEffects;
  std::vector<engine::Handle<engine::ParticleSystem>> robotAccelerateEffects;
  int _rank = 1;
  int weaponHpAdd = 0;
  int _hp = 0;
  int _maxHP = 1;
  float _energy = 0;
  float weaponAddRpm_ = 0;
  float weaponAddMotor_ = 0;
  engine::Handle<engine::Transform> headerCheckPos;
  engine::Handle<engine::Transform> rearCheckPos;
  engine::Handle<engine::Transform> accelerateTransform;
  engine::Handle<engine::Animator> robotAnimator_;
  int robotAniSpeedValueId = 0;
  int robotAniTurnValueId = 0;
  int robotAniIsRunId = 0;
  int robotMirrorId = 0;
  int robotJumpStateId = 0;
  engine::Handle<engine::GameObject> bianshenFadeObj;
  std::map<int, std::vector<engine::Handle<Weapon>>> carWeapons_;
  std::map<int, engine::Handle<Weapon>> robotWeapons_;
  engine::Vector3 saveKeepVel;
  engine::Handle<AnimatorIKHolder> robotIkHolder_;
  engine::Handle<engine::Transform> weaponVirtualTarget_;
  engine::Handle<engine::Transform> particleTraceNode_;
  int initLevel = 1;  // level given to SetAttribute; negative = top level
  float delayStopDistance = 0;
  float delayStopStartZ = 0;

  void NoteSideContacts(const engine::Collision& collision);
  // The sideways speed `vx` the steering asks for, limited by what is beside the car that way.
  float GuardSideways(float vx, float currentVx, float dt);
  int sideMask_ = 0;               // walls and cars a car must not be steered into at speed
  float leftContactTime_ = -1e9f;  // game time of the last contact on that side
  float rightContactTime_ = -1e9f;
  // The landing sound played for the touchdown going on; it stays true while the car is still low
  // and falling fast, so one landing is heard once however many frames it takes.
  bool landingHeard_ = false;

  bool FindNodes();
  void BuildAccelerateEffects();
  void BuildRobotBody();
  void FadeIn();
  void FadeOut();
  void StartEnergyDrain();
  void BuildCarWreck(engine::Transform*& focus);
  void BuildRobotWreck(engine::Transform*& focus);
  // Length of the transform effect's clip: its idle clip, or the other one.
  float FadeClipLength(bool idle) const;
  engine::Transform* deadRoot() const;
};

}  // namespace game
