/*
 * Builds a car from its resource and moves it, as a car or as a robot. Init finds the nodes, sets
 * up physics, wheels, effects and weapons and leaves the car stopped; Play releases it. Update
 * then steers, looks for ramps and runs the out-of-control state, while FixedUpdate limits tilt
 * and vertical speed on physics steps. These steps read and rewrite the same rigid body velocity
 * in turn, so their order counts. The attribute row should be set before Init, which fills the hit
 * points from it.
 */
#include "game/vehicles/Car.h"

#include <algorithm>
#include <cmath>

#include "game/archive/Archive.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/Layers.h"
#include "game/core/Utils.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/AnimatorIKHolder.h"
#include "game/vehicles/CarWheels.h"
#include "game/vehicles/RobotWheels.h"
#include "game/weapons/WeaponMount.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"

namespace game {

using engine::Mathf;

namespace {

constexpr int kLandingSound = 1012;
constexpr int kBoostTuningId = 1;  // vertical share of a ramp's push

// Brings an angle into -180 to 180, so that limits see a small tilt as small: 350 becomes -10 and
// -190 becomes 170. After fmod one correction is enough.
float Signed180(float angle) {
  angle = std::fmod(angle, 360.0f);
  if (angle > 180.0f) angle -= 360.0f;
  if (angle < -180.0f) angle += 360.0f;
  return angle;
}

engine::Transform* DirectChild(engine::Transform* parent, std::string_view name) {
  return parent ? parent->Find(name) : nullptr;
}

}  // namespace

Car::Car() = default;
Car::~Car() = default;

AnimatorIKHolder* Car::robotIkHolder() const { return robotIkHolder_.Get(); }

std::vector<engine::FieldInfo> Car::ContentFields() {
  using engine::Field;
  return {Field("joinRank", &Car::joinRank_), Field("enableEffectZone", &Car::enableEffectZone),
          Field("isShowCase", &Car::isShowCase_), Field("defaultTireEffectName", &Car::defaultTireEffectName),
          Field("boxCastSize", &Car::boxCastSize)};
}

engine::Rigidbody* Car::body() {
  // Looked up on first use and then kept. The const velocity() cannot store it, so it searches
  // anew until this has run.
  if (!rigbody_) rigbody_ = GetComponent<engine::Rigidbody>();
  return rigbody_.Get();
}

engine::Vector3 Car::velocity() const {
  engine::Rigidbody* rb = rigbody_ ? rigbody_.Get() : GetComponent<engine::Rigidbody>();
  return rb ? rb->velocity() : engine::Vector3{};
}

void Car::SetVelocity(const engine::Vector3& v) {
  if (engine::Rigidbody* rb = body()) rb->SetVelocity(v);
}

// The four limits are summed on each read and the row's figures stay untouched, so a change of
// weapon bonus or gaiLiangAttribute acts at once.
float Car::maxRPM() const {
  return _maxRPM + weaponAddRpm_ +
         (gaiLiangAttribute ? static_cast<float>(gaiLiangAttribute->speed()) : 0.0f);
}
float Car::accelerateMaxRPM() const {
  return _accelerateMaxRPM + weaponAddRpm_ +
         (gaiLiangAttribute ? static_cast<float>(gaiLiangAttribute->speed()) : 0.0f);
}
float Car::maxMotorTorque() const {
  return _maxMotorTorque + weaponAddMotor_ +
         (gaiLiangAttribute ? static_cast<float>(gaiLiangAttribute->acceleration()) : 0.0f);
}
float Car::accelerateMaxMotorTorque() const {
  return _accelerateMaxMotorTorque + weaponAddMotor_ +
         (gaiLiangAttribute ? static_cast<float>(gaiLiangAttribute->acceleration()) : 0.0f);
}

void Car::SetState(CarState value) {
  // Restarted even when the state does not change, because UpdateOutOfControl measures the length
  // of its state with this timer.
  stateHoldTime = 0;
  _state = value;
}

// May be null, for instance before Init has built the car's wheels, so callers test the result.
IWheels* Car::wheels() const {
  if (isRobot_) return robotWheels.get();
  return carWheels.get();
}

void Car::SetRank(int value) {
  const int old = _rank;
  _rank = value;
  // Listeners of onRank hear each call, even with an equal rank; the global event goes out only
  // when the host's rank really changes.
  onRank.Invoke();
  if (old != value && isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostRankChange);
}

void Car::SetEnergy(float value) {
  // Without an attribute row the top is 0, so the energy stays at 0 and the car cannot transform
  // this way. With a top of 100, a value of 130 is cut to 100 and turns the car into a robot.
  const float top = attribute_ ? static_cast<float>(attribute_->transformEnergy()) : 0.0f;
  _energy = std::clamp(value, 0.0f, std::max(top, 0.0f));
  if (isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostEnergyChange);
  if (!isRobot_ && top > 0 && _energy >= top) TransformToRobot(true);
}

void Car::SetAttribute(int level) {
  // Keeps the raw argument: GetCarLevel and GetWeaponLevel read a negative value as "highest
  // level".
  initLevel = level;
  if (!cfg_ || cfg_->attribute().empty()) {
    engine::Log::Errorf("Car.SetAttribute: car {} has no attribute rows", id());
    return;
  }
  const int count = static_cast<int>(cfg_->attribute().size());
  // Levels count from 1 and rows from 0. With 10 rows, level 3 reads row 2, level 15 is held to
  // row 9, and a negative level becomes 10 and also reads row 9.
  if (level < 0) level = count;
  const CarAttributeBean* row = TableExtension::GetCarAttribute(*cfg_, std::clamp(level - 1, 0, count - 1));
  if (!row) {
    engine::Log::Errorf("Car.SetAttribute: car {} level {} has no attribute row", id(), level);
    return;
  }
  SetAttributeRow(row);
}

void Car::SetAttributeRow(const CarAttributeBean* row) {
  attribute_ = row;
  // A null row clears attribute_ but leaves the figures copied from the previous row in place.
  if (!attribute_) return;
  _maxHP = attribute_->HP();
  idleRPM_ = attribute_->idleRPM();
  _accelerateMaxRPM = attribute_->accelerateMaxRPM();
  _maxRPM = attribute_->maxRPM();
  _maxMotorTorque = attribute_->maxMotorTorque();
  _accelerateMaxMotorTorque = attribute_->accelerateMaxMotorTorque();
  maxBrakeTorque_ = attribute_->maxBrakeTorque();
  accelerateSprintForce = attribute_->accelerateSprintForce();
  accelerateDuration = attribute_->accelerateDuration();
}

void Car::SetGaiLiangAttribute(int level) {
  if (cfg_) gaiLiangAttribute = TableExtension::GetCarGaiLiangAttribute(*cfg_, level - 1);
}

int Car::GetCarLevel() const {
  if (initLevel < 0 && cfg_) return static_cast<int>(cfg_->attribute().size());
  return initLevel;
}

int Car::GetWeaponLevel(int weaponId) const {
  // A car at its highest level gets weapons at theirs, counted from the weapon's level list; an
  // unknown weapon counts as level 1. Otherwise the archived level is raised by one.
  if (initLevel < 0) {
    const WeaponBean* weapon = GameDataManager::Instance().WeaponContainer.GetBean(weaponId);
    return weapon ? static_cast<int>(weapon->levelIds().size()) : 1;
  }
  return Archive::GetPlayerWeaponLevel(id(), weaponId) + 1;
}

void Car::AddWeapon(int cfgId, int level) { WeaponMount::AddWeapon(*this, cfgId, level); }
void Car::MirrorRobotAllWeapon(bool right) { WeaponMount::MirrorRobotAllWeapon(*this, right); }

bool Car::FindNodes() {
  engine::Transform* root = transform();
  const auto missing = [&](std::string_view node) {
    engine::Log::Errorf("Car.Init: car resource \"{}\" (car {}) has no node \"{}\"", name(), id(), node);
    return false;
  };
  // The nodes are gathered in locals and stored only once all are present, so a failure leaves no
  // member half set. carBody is checked but not stored; Init looks it up again and uses it without
  // a test.
  engine::Transform* trunk = DirectChild(root, "trunk");
  if (!trunk) return missing("trunk");
  engine::Transform* header = DirectChild(root, "headerCheckPos");
  if (!header) return missing("headerCheckPos");
  engine::Transform* rear = DirectChild(root, "rearCheckPos");
  if (!rear) return missing("rearCheckPos");
  engine::Transform* collider = DirectChild(trunk, "bodyCollider");
  if (!collider) return missing("trunk/bodyCollider");
  engine::Transform* accelerate = DirectChild(trunk, "accelerate");
  if (!accelerate) return missing("trunk/accelerate");
  if (!DirectChild(trunk, "carBody")) return missing("trunk/carBody");
  engine::Transform* box = DirectChild(trunk, "boxCastSize");
  if (!box) return missing("trunk/boxCastSize");
  carTruck_ = trunk;
  headerCheckPos = header;
  rearCheckPos = rear;
  colliderBody = collider->gameObject();
  accelerateTransform = accelerate;
  boxCastSizeTrans = box;
  return true;
}

void Car::Init() {
  if (_isInit) {
    engine::Log::Errorf("Car.Init: car \"{}\" is already built", name());
    return;
  }
  // The trail space of tracking bullets follows the car along the track axis.
  engine::GameObject* trace = engine::GameObject::Create("particleTraceNode");
  if (!isShowCase_ && LevelRuntime::Instance)
    trace->transform()->SetParent(LevelRuntime::Instance->transform());
  particleTraceNode_ = trace->transform();
  _hp = _maxHP;
  roadMask = Utils::NameToLayer({"Road", "Acceleration"});
  accelerationMask = Utils::NameToLayer({"Acceleration"});
  sideMask_ = Utils::NameToLayer({"CarBody", "Boundary", "Acceleration", "Obstacle", "AirWall"});
  if (engine::Rigidbody* rb = body()) {
    rb->SetCenterOfMass({0, 0, 0});
    // Physics may not turn the car about its vertical axis; FixedUpdate also writes a yaw of 0.
    // Steering is a sideways velocity, and the visible turn belongs to the trunk alone.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotationY);
    rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  } else {
    engine::Log::Errorf("Car.Init: car resource \"{}\" (car {}) has no rigid body", name(), id());
    return;
  }
  // This return and the one above leave _isInit false, which keeps Update and FixedUpdate from
  // touching a car without its nodes.
  if (!FindNodes()) return;
  carWheels = std::make_unique<CarWheels>(*this);
  colliderBody->SetLayer(Layers::CarBody);
  gameObject()->SetLayer(Layers::CarBody);
  BuildAccelerateEffects();
  if (engine::GameObject* smoke =
          ResHelper::FindGameObjectByNameInAllChildren(carTruck_->gameObject(), "smokePoint"))
    carHurtEftNode = smoke->transform();
  // The body parts only collide once they fly apart as a wreck.
  for (engine::Transform* part : DirectChild(carTruck_.Get(), "carBody")->children())
    if (auto* c = part->gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(false);
  // The box serves only as a measure, so its collider is switched off. Box casts take half
  // extents: a size of (2, 1, 4) gives (1, 0.5, 2), and later code reads x as half the car's
  // width.
  if (auto* box = boxCastSizeTrans->gameObject()->GetComponent<engine::BoxCollider>()) {
    box->SetEnabled(false);
    boxCastSize = box->size() * 0.5f;
  }
  BuildRobotBody();
  if (engine::Transform* fade = DirectChild(transform(), "bianshen_fade")) {
    bianshenFadeObj = fade->gameObject();
    fade->gameObject()->SetActive(false);
    fade->gameObject()->SetLayer(Layers::CarBody);
  }
  _isInit = true;
  if (cfg_)
    for (int weaponId : cfg_->weaponIds()) AddWeapon(weaponId, GetWeaponLevel(weaponId));
  // Leaves the body kinematic with no saved velocity, so the car waits in place until Play.
  Stop(false);
  onCarInit.Invoke();
  if (isShowCase_) {
    engine::GameObject* target = engine::GameObject::Create("weaponVirtualTarget", transform());
    target->transform()->SetLocalPosition({0, 2, 10});
    weaponVirtualTarget_ = target->transform();
  }
}

void Car::BuildAccelerateEffects() {
  if (!cfg_ || cfg_->accelerateEffect().empty() || accelerateTransform->childCount() == 0) return;
  for (engine::Transform* anchor : accelerateTransform->children()) {
    engine::GameObject* flame = ResHelper::Instantiate(cfg_->accelerateEffect());
    // All anchors use the same resource, so one failed load ends the loop.
    if (!flame) return;
    auto* ps = flame->GetComponentInChildren<engine::ParticleSystem>(true);
    if (ps) ps->Stop();
    flame->transform()->SetPositionAndRotation(anchor->position(), anchor->rotation());
    flame->transform()->SetParent(anchor, true);
    if (ps) carAccelerateEffects.emplace_back(ps);
  }
}

// ---------------------------------------------------------------- every frame

void Car::Update() {
  if (!isPlaying || !_isInit) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* self = transform();
  // Coasting stop at the end of the race.
  if (isDelayStop) {
    if (isHost_) _targetX = Mathf::Lerp(_targetX, 3.0f, 2 * dt);
    engine::Vector3 v = velocity();
    // Until the distance is covered, speed above 15 drops by 15 per second and the car rolls on.
    // Past it, each frame keeps only 5 * dt of the forward speed: at 0.02 s, 20 becomes 2.
    if (self->position().z - delayStopStartZ >= delayStopDistance) {
      v.z *= Mathf::Clamp01(5 * dt);
      drive_ = false;
    } else if (v.z > 15) {
      v.z = std::max(0.0f, v.z - 15 * dt);
    }
    SetVelocity(v);
  }
  HorizontalMove(dt);
  if (particleTraceNode_) particleTraceNode_->SetPosition({0, 0, self->position().z});
  IWheels* set = wheels();
  // Accelerator ramps.
  if (set && enableEffectZone) {
    MapPropsAccelerator* acc = nullptr;
    engine::Vector3 normal = engine::Vector3::up;
    if (set->IsInAcceleratorProps(acc, normal))
      StartAccelerate(attribute_ ? attribute_->accelerateDuration() : accelerateDuration, normal);
  }
  const bool fly = set && set->IsFly();
  if (!isRobot_ && carWheels && !carWheels->AllGround()) AirRighting(dt, fly);
  // While out of control the wheels keep the zero torque set by OnOutControlEnter; adjusting them
  // here would drive them again.
  if (set && _state != CarState::OutOfControl) set->AdjustRPM();
  if (set) set->PlayTireTrace(isHost_ && isDelayStop);
  UpdateState();
  if (dead) return;
  const float h = AdjustY();
  if (set) set->SyncWheelModel(dt, true);
  if (isRobot_) UpdateRobotAnimation(dt, h);
  // AdjustY returns 999 when it has no usable height, which cannot count as a landing.
  // landingHeard_ limits the sound to the first frame of each landing.
  const bool landing = h < 0.3f && velocity().y < -5;
  if (isHost_ && landing && !landingHeard_) ResHelper::PlaySound(kLandingSound);
  landingHeard_ = landing;
}

void Car::UpdateState() {
  stateHoldTime += engine::Time::deltaTime();
  if (_state == CarState::OutOfControl) UpdateOutOfControl(engine::Time::deltaTime());
}

void Car::HorizontalMove(float dt) {
  if (_state == CarState::OutOfControl) return;
  engine::Vector3 v = velocity();
  // At standstill the steering still answers: the speed it scales with rises towards 16.
  minHorizontalOffsetFactor = Mathf::Lerp(minHorizontalOffsetFactor, drive_ ? 16.0f : 0.0f, dt);
  // Sideways speed is forward speed times a steering share from -1 to 1: at 30 and a share of 0.5
  // it is 15, before GuardSideways limits it.
  const float s = drive_ ? std::max(v.z, minHorizontalOffsetFactor) : v.z;
  float vx = s * ClampTargetX(dt);
  vx = GuardSideways(vx, v.x, dt);
  if (std::fabs(vx) < 0.01f) vx = 0;
  SetVelocity({vx, v.y, v.z});
  const float yaw = attribute_ ? attribute_->yawSensitivity() : 0.0f;
  // Only the trunk model turns and leans, by angles taken from the sideways speed. At 10 with a
  // yaw sensitivity of 1 it heads 10 degrees aside and rolls -1.2 degrees.
  const engine::Quaternion target = engine::Quaternion::Euler(0, vx, -0.12f * vx * yaw);
  if (carTruck_) {
    carTruck_->SetLocalRotation(engine::Quaternion::Slerp(carTruck_->localRotation(), target, 25 * dt));
    if (bianshenFadeObj) bianshenFadeObj->transform()->SetLocalRotation(carTruck_->localRotation());
  }
}

// Re-imposed in full every frame, a sideways speed into a wall or a car rolls the body over it or,
// against a wall, brakes the car dead; fast enough, it goes through a thin wall in one physics step.
float Car::GuardSideways(float vx, float currentVx, float dt) {
  if (std::fabs(vx) < kFreeSidewaysSpeed) return vx;
  const float dir = vx > 0 ? 1.0f : -1.0f;
  float most = std::fabs(vx);
  // Against a blocked side, speed may grow only by kMaxSteerAcceleration * dt over what the body
  // still has in that direction. If it was pushed back, the count starts from 0.
  if (dir > 0 ? blockedRight() : blockedLeft()) {
    const float kept = currentVx * dir > 0 ? std::fabs(currentVx) : 0.0f;
    most = std::min(most, kept + kMaxSteerAcceleration * dt);
  }
  engine::RaycastHit hit;
  const engine::Vector3 half{0.05f, 0.5f, boxCastSize.z};
  // The thin probe starts at the car's centre, so its reach is half the width plus the way covered
  // in kSideApproachTime.
  const float reach = boxCastSize.x + std::fabs(vx) * kSideApproachTime;
  if (sideMask_ != 0 && BoxCast(engine::Vector3::right * dir, half, hit, reach, sideMask_)) {
    // Half the width is taken off to get the free gap. The allowed speed shrinks with that gap,
    // down to kSideImpactSpeed at contact, so the car slows before it touches.
    const float gap = std::max(0.0f, hit.distance - boxCastSize.x);
    most = std::min(most, kSideImpactSpeed + gap / kSideApproachTime);
  }
  return std::clamp(vx, -most, most);
}

// Turns the target x into a steering share. With the target at 3, the car at 1 and a sensitivity
// of 0.25 the result is 0.5; larger errors are held at 1.
float Car::ClampTargetX(float dt) {
  const float t = std::clamp(_targetX, -roadWidth, roadWidth);
  float limited;
  if (isHost_) {
    _targetX = t;
    // Accelerator side walls narrow the band; walls that cross (car wedged between them) pin it.
    const float lo = RayCastAccelerationPoint(engine::Vector3::left);
    const float hi = RayCastAccelerationPoint(engine::Vector3::right);
    // The narrowed value is not written back to _targetX, so the host's own target returns once
    // the walls are passed. Crossed limits of 2 and 1 give 1.5.
    limited = lo <= hi ? std::clamp(t, lo, hi) : 0.5f * (lo + hi);
  } else {
    // For other cars a target outside the road is eased back to its edge and stored; one inside
    // stays as it is.
    limited = Mathf::Lerp(_targetX, t, 15 * dt);
    _targetX = limited;
  }
  const float sensitivity = attribute_ ? attribute_->horizontalSensitivity() : 0.0f;
  return std::clamp((limited - transform()->position().x) * sensitivity, -1.0f, 1.0f);
}

float Car::RayCastAccelerationPoint(const engine::Vector3& dir) {
  engine::RaycastHit hit;
  const engine::Vector3 half{0.1f, boxCastSize.y * 0.5f, boxCastSize.z * 0.5f};
  // With no wall within reach the road edge is the limit. Otherwise the hit is drawn in by half
  // the car's width: a wall at x 4 and a half width of 1 allow the centre up to 3.
  if (!BoxCast(dir, half, hit, 10, accelerationMask)) return Mathf::Sign(dir.x) * roadWidth;
  return hit.point.x - boxCastSize.x * dir.x;
}

bool Car::BoxCast(const engine::Vector3& direction, engine::RaycastHit& hit, float distance, int layerMask) {
  return BoxCast(direction, boxCastSize, hit, distance, layerMask);
}

bool Car::BoxCast(const engine::Vector3& direction, const engine::Vector3& castSize, engine::RaycastHit& hit,
                  float distance, int layerMask) {
  const engine::Vector3 centre = boxCastSizeTrans ? boxCastSizeTrans->position() : transform()->position();
  // The box is cast without rotation, so a tilted body does not tilt the probe.
  return engine::Physics::BoxCast(centre, castSize, direction, hit, engine::Quaternion::identity, distance,
                                  layerMask);
}

void Car::AirRighting(float dt, bool fly) {
  engine::Rigidbody* rb = body();
  if (!rb) return;
  engine::Transform* self = transform();
  // Roll error.
  const engine::Vector3 u = self->InverseTransformDirection(engine::Vector3::up);
  float r = engine::Vector3::SignedAngle(engine::Vector3::up, {u.x, u.y, 0}, engine::Vector3::forward);
  if (std::fabs(r) < 3) r = 0;
  engine::Vector3 w = self->InverseTransformDirection(rb->angularVelocity());
  // Equal signs mean the body already turns towards upright: that spin is kept, with no further
  // push above 10. Any other roll spin is stopped outright.
  if (r * w.z > 0) {
    if (std::fabs(w.z) > 10) r = 0;
  } else {
    w.z = 0;
  }
  // Pitch error.
  const engine::Vector3 f = self->InverseTransformDirection(engine::Vector3::forward);
  float p = engine::Vector3::SignedAngle(engine::Vector3::forward, {0, f.y, f.z}, engine::Vector3::right);
  // In full flight the balance point is shifted by 4 degrees from level.
  if (fly) p += 4;
  const float W = rb->angularVelocity().x;
  if (p * W > 0) {
    if (std::fabs(w.x) > 0.5f) p = 0;
  } else if (std::fabs(w.x) > 1) {
    // Spin that does not help the correction is nearly removed: at 0.02 s only 2 percent of it
    // remains.
    w.x *= std::min(0.9f, dt);
  }
  if (velocity().z < 3) p = 0;
  rb->SetAngularVelocity(self->TransformDirection(w));
  // VelocityChange works regardless of mass. The pitch error is held to 6 degrees, so an error of
  // 20 at 0.02 s adds 6 * 0.02 * 0.23 = 0.0276.
  rb->AddRelativeTorque({std::clamp(p, -6.0f, 6.0f) * dt * 0.23f, 0, r * dt * 0.2f},
                        engine::ForceMode::VelocityChange);
}

float Car::AdjustY() {
  engine::Vector3 probe;
  if (isRobot_) {
    probe = transform()->position() + engine::Vector3{0, 0.5f, 0};
  } else {
    const float pitch = Signed180(transform()->eulerAngles().x);
    // Measures under the lower end of the car: with the nose up that is the rear.
    engine::Transform* node = pitch < 0 ? rearCheckPos.Get() : headerCheckPos.Get();
    probe = node ? node->position() : transform()->position();
  }
  engine::RaycastHit hit;
  // The ray starts 20 above the probe, so a road surface that lies over the probe is still found.
  if (!engine::Physics::Raycast(probe + engine::Vector3{0, 20, 0}, engine::Vector3::down, hit, 100, roadMask))
    return 999;
  // Road heights below 0 count as 0. A probe at 1.5 over a road at 1 gives 0.2.
  if (hit.point.y <= probe.y) return probe.y - std::max(0.0f, hit.point.y) - 0.3f;
  // Below the road surface: push the car back out.
  engine::Vector3 v = velocity();
  // Acts only on a car that is still sinking: a vertical speed of -4 becomes 1.
  if (v.y < -1) {
    v.y += 5;
    SetVelocity(v);
  }
  return 999;
}

void Car::UpdateOutOfControl(float dt) {
  if (carTruck_)
    carTruck_->SetLocalRotation(
        engine::Quaternion::Slerp(carTruck_->localRotation(), engine::Quaternion::identity, 10 * dt));
  engine::Vector3 v = velocity();
  // Damps rising and falling alike: at 0.02 s, 40 percent of the vertical speed is left after each
  // frame.
  v.y *= std::min(20 * dt, 0.98f);
  const float x = transform()->position().x;
  // Within 0.5 of the road edge, only outward speed is reduced; moving back in stays free.
  if (std::fabs(x) + 0.5f >= roadWidth && x * v.x > 0) v.x = Mathf::Lerp(v.x, 0, 5 * dt);
  SetVelocity(v);
  if (stateHoldTime > outOfControlTime) {
    SetState(CarState::Normal);
    // The target moves to where the car ended up, or steering would pull it back to its old line
    // at once.
    _targetX = x;
    stateHoldTime = 0;
  }
}

void Car::OnOutControlEnter(float time) {
  // A short hit does not cut a longer stored time, and the result stays between 0.08 and 0.4
  // seconds.
  outOfControlTime = std::clamp(std::max(outOfControlTime, time), 0.08f, 0.4f);
  SetState(CarState::OutOfControl);
  stateHoldTime = 0;
  if (IWheels* set = wheels()) set->ZeroTorque();
}

// ---------------------------------------------------------------- every physics step

void Car::OnCollisionEnter(const engine::Collision& collision) { NoteSideContacts(collision); }
void Car::OnCollisionStay(const engine::Collision& collision) { NoteSideContacts(collision); }

void Car::NoteSideContacts(const engine::Collision& collision) {
  // Triggers do not hold the car back, so they must not mark a side as blocked.
  if (!collision.collider || collision.collider->isTrigger()) return;
  // Normals point from the other collider towards this car: a wall on the right pushes to the left.
  const float now = engine::Time::time();
  for (const engine::ContactPoint& c : collision.contacts) {
    if (c.normal.x <= -kSideContactNormal) rightContactTime_ = now;
    if (c.normal.x >= kSideContactNormal) leftContactTime_ = now;
  }
}

// A contact counts for kSideContactMemory after it was last seen, which bridges short gaps between
// touches.
bool Car::blockedLeft() const { return engine::Time::time() - leftContactTime_ < kSideContactMemory; }
bool Car::blockedRight() const { return engine::Time::time() - rightContactTime_ < kSideContactMemory; }

void Car::FixedUpdate() {
  if (!_isInit) return;
  engine::Rigidbody* rb = body();
  if (!rb) return;
  const float dt = engine::Time::fixedDeltaTime();
  const engine::Vector3 e = transform()->eulerAngles();
  float pitch = Signed180(e.x);
  float roll = Signed180(e.z);
  if (isRobot_) {
    // Clamped first, then eased to level: at 0.02 s a pitch of 30 becomes 20 and then 18.
    pitch = Mathf::Lerp(std::clamp(pitch, -20.0f, 20.0f), 0, 5 * dt);
    roll = Mathf::Lerp(std::clamp(roll, -20.0f, 20.0f), 0, 5 * dt);
  } else {
    pitch = std::clamp(pitch, -70.0f, 70.0f);
    if (carWheels && carWheels->AnyGround()) {
      // On its wheels the body rolls no more than the robot does: a side contact above the centre of
      // mass (on the road) would otherwise tip it onto the wall or the car it is pressed against.
      roll = Mathf::Lerp(std::clamp(roll, -20.0f, 20.0f), 0, 5 * dt);
    } else {
      roll = std::clamp(roll, -70.0f, 70.0f);
      // In the air a larger roll fades only very slowly here; AirRighting does the active
      // correction.
      if (std::fabs(roll) > 20) roll = Mathf::Lerp(roll, 0, 0.1f * dt);
    }
  }
  transform()->SetRotation(engine::Quaternion::Euler(pitch, 0, roll));
  engine::Vector3 v = rb->velocity();
  if (v.y < -30 || v.y > 30) {
    v.y = std::clamp(v.y, -30.0f, 30.0f);
    rb->SetVelocity(v);
  }
}

// ---------------------------------------------------------------- boosts

void Car::StartAccelerate(float duration, const engine::Vector3& normal) {
  const engine::Vector3 n = normal.normalized();
  // A surface that is almost vertical gives no usable direction of travel.
  if (std::fabs(engine::Vector3::Dot(n, engine::Vector3::up)) < 0.05f) return;
  accelerateTimeRemaining = std::max(duration, accelerateTimeRemaining);
  // The direction along the track that follows the surface: a flat one gives (0, 0, 1), and a ramp
  // with normal (0, 0.8, -0.6) gives (0, 0.6, 0.8), which climbs.
  engine::Vector3 d = engine::Vector3::Cross(normal, engine::Vector3::left).normalized();
  engine::Vector3 v = velocity();
  if (d.y > 0.01f) {
    const AnythingBean* tuning = GameDataManager::Instance().AnythingContainer.GetBean(kBoostTuningId);
    d.y *= tuning ? tuning->floatValue() : 1.0f;
  } else {
    d.y = 0;
  }
  // Update calls this on each frame spent on a ramp. The interval keeps the push, the event and
  // the timer from repeating every time.
  if (engine::Time::time() - lastAccelerateTime > kAccelerateInterval) {
    const engine::TweenOwner owner = accelerateTransform ? engine::TweenOwner(accelerateTransform.Get())
                                                         : engine::TweenOwner(gameObject());
    // The earlier timer must go first, or it would end this boost too soon.
    engine::Tweens::Kill(owner);
    engine::Tweens::DelayedCall(owner, accelerateTimeRemaining, [this] { StopAccelerate(); });
    isAccelerating_ = true;
    SyncAccelerateEffect();
    lastAccelerateTime = engine::Time::time();
    // Brings the host's forward speed into range before the push: at least 15 and, with a limit of
    // 800 RPM, at most 40.
    if (isHost_) v.z = Mathf::Clamp(v.z, 15.0f, accelerateMaxRPM() * 0.05f);
    const float force = attribute_ ? attribute_->accelerateSprintForce() : accelerateSprintForce;
    v += d * force;
    if (isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostAccelerate);
  }
  if (d.y > 0.3f) v.y = std::clamp(d.y, 0.0f, 30.0f);
  SetVelocity(v);
}

void Car::StopAccelerate() {
  if (isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostAccelerateEnd);
  accelerateTimeRemaining = 0;
  // Must name the same owner as StartAccelerate, so that a timer still pending does not end a
  // later boost.
  engine::Tweens::Kill(accelerateTransform ? engine::TweenOwner(accelerateTransform.Get())
                                           : engine::TweenOwner(gameObject()));
  isAccelerating_ = false;
  SyncAccelerateEffect();
}

void Car::SyncAccelerateEffect() {
  // Both lists are switched, so the flames match the boost in either form.
  for (auto* list : {&carAccelerateEffects, &robotAccelerateEffects})
    for (const auto& ps : *list)
      if (ps) isAccelerating_ ? ps->Play() : ps->Stop();
}

// ---------------------------------------------------------------- start and stop

void Car::Play() {
  drive_ = true;
  isPlaying = true;
  if (engine::Rigidbody* rb = body()) {
    // The body must leave kinematic mode before it can take up the velocity saved by Stop.
    rb->SetIsKinematic(false);
    rb->SetVelocity(saveKeepVel);
  }
  if (robotAnimator_) {
    SetrobotAniIsRunValue(true);
    robotAnimator_->speed = 1;
  }
  if (playAccelerate_) {
    playAccelerate_ = false;
    StartAccelerate(accelerateDuration, engine::Vector3::up);
  }
}

void Car::Stop(bool keepVel) {
  // Also ends the robot's energy drain.
  engine::Tweens::Kill(gameObject());
  drive_ = false;
  engine::Rigidbody* rb = body();
  // Read before the body becomes kinematic; without keepVel the car starts again from rest.
  saveKeepVel = keepVel && rb ? rb->velocity() : engine::Vector3{};
  if (rb) rb->SetIsKinematic(true);
  isPlaying = false;
  if (robotAnimator_) robotAnimator_->speed = 0;
  if (IWheels* set = wheels()) set->Brake();
}

void Car::DelayStopDrive(float distance, float refZ) {
  // Only records the request: Update does the slowing and measures the distance from refZ, not
  // from the car's place now.
  isDelayStop = true;
  delayStopDistance = distance;
  delayStopStartZ = refZ;
}

void Car::OnDestroy() {
  // The level may already be gone when the car is destroyed.
  if (LevelRuntime::Instance) LevelRuntime::Instance->RemoveCar(this);
}

}  // namespace game
