// The robot form of a car: its body, the changes of form with the morph effect, the energy drain and
// the robot's animation parameters.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/core/Layers.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/AnimatorIKHolder.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarWheels.h"
#include "game/vehicles/RobotWheels.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace game {

using engine::Mathf;

namespace {

constexpr int kTransformSound = 1015;
constexpr float kDrainInterval = 0.05f;
constexpr int kMaxBoostAnchors = 9;

// Folds an angle into -180..180. fmod keeps the sign, so one turn of correction is enough: 350
// becomes -10, and -190 becomes 170.
float Signed180(float angle) {
  angle = std::fmod(angle, 360.0f);
  if (angle > 180.0f) angle -= 360.0f;
  if (angle < -180.0f) angle += 360.0f;
  return angle;
}

engine::Animator* FadeAnimator(const engine::Handle<engine::GameObject>& fade) {
  return fade ? fade->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

}  // namespace

// Takes the robot body already on the car, or instantiates the one named in the config, and leaves
// it inactive under the car until a change of form shows it. Returning early leaves robotTruck_
// empty, which is what the change methods test before they do anything.
void Car::BuildRobotBody() {
  engine::Transform* robot = robotTruck_.Get();
  if (!robot) {
    // A car without a robot body simply never shows one; the robot wheels stay empty.
    if (!cfg_ || cfg_->robotPrefabPath().empty()) return;
    engine::GameObject* go = ResHelper::Instantiate(cfg_->robotPrefabPath());
    if (!go) return;
    robot = go->transform();
    robotTruck_ = robot;
  }
  robotIkHolder_ = robot->gameObject()->AddComponent<AnimatorIKHolder>();
  robot->gameObject()->SetLayer(Layers::CarBody);
  robot->SetParent(transform(), true);
  robot->SetPosition(transform()->position());
  robot->gameObject()->SetActive(false);
  robot->SetLocalRotation(engine::Quaternion::identity);

  robotCollider = robot->gameObject()->GetComponent<engine::Collider>();
  robotWheels = std::make_unique<RobotWheels>(*this);

  // The body was switched off above, so the search has to include inactive objects.
  if (auto* animator = robot->gameObject()->GetComponentInChildren<engine::Animator>(true)) {
    robotAnimator_ = animator;
    robotAniSpeedValueId = engine::Animator::StringToHash("SpeedValue");
    robotAniTurnValueId = engine::Animator::StringToHash("TurnValue");
    robotAniIsRunId = engine::Animator::StringToHash("Run");
    robotMirrorId = engine::Animator::StringToHash("Mirror");
    robotJumpStateId = engine::Animator::StringToHash("JumpState");
  }
  // Rag doll off until the robot dies.
  for (engine::Rigidbody* bone : robot->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
    // Kinematic bones follow the animation instead of physics. Their colliders and collision
    // detection are off as well, so the limbs do not push against the car that carries them.
    bone->SetIsKinematic(true);
    if (auto* c = bone->gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(false);
    bone->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    bone->SetDetectCollisions(false);
  }
  if (robotAnimator_) {
    robotAnimator_->SetEnabled(true);
    if (isHost_) {
      robotAnimator_->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
      robotAnimator_->Evaluate(0.01f);
    }
  }
  for (int i = 1; i <= kMaxBoostAnchors; ++i) {
    engine::GameObject* anchorObj =
        ResHelper::FindGameObjectByNameInAllChildren(robot->gameObject(), "accelerate_" + std::to_string(i));
    // Anchors must be numbered without a gap: if accelerate_3 is absent, accelerate_4 is not
    // looked for.
    if (!anchorObj) break;
    engine::Transform* anchor = anchorObj->transform();
    if (!cfg_ || cfg_->robotAccelerateEffect().empty()) continue;
    engine::GameObject* flame = ResHelper::Instantiate(cfg_->robotAccelerateEffect());
    if (!flame) continue;
    auto* ps = flame->GetComponentInChildren<engine::ParticleSystem>(true);
    if (ps) ps->Stop();
    // Placed on the anchor first, then parented with the world pose kept, so the flame stays
    // exactly there.
    flame->transform()->SetPositionAndRotation(anchor->position(), anchor->rotation());
    flame->transform()->SetParent(anchor, true);
    if (ps) robotAccelerateEffects.emplace_back(ps);
  }
  if (engine::GameObject* smoke =
          ResHelper::FindGameObjectByNameInAllChildren(robot->gameObject(), "smokePoint"))
    robotHurtEftNode = smoke->transform();
}

// Returns the length of the first clip whose name does or does not contain "idle", as asked. If no
// clip matches, the first clip found stands in; with no animator or no clips the result is 0,
// which makes the callers' delays end at once.
float Car::FadeClipLength(bool idle) const {
  engine::Animator* animator = FadeAnimator(bianshenFadeObj);
  if (!animator) return 0;
  float first = -1;
  for (const engine::AnimatorLayer& layer : animator->layers())
    for (const engine::AnimatorState& state : layer.states) {
      if (!state.clip) continue;
      if (first < 0) first = state.clip->length;
      const bool isIdle = state.clip->name.find("idle") != std::string::npos;
      if (isIdle == idle) return state.clip->length;
    }
  return std::max(first, 0.0f);
}

// Swaps wheels, constraints and the isRobot_ flag at once, while the visible robot follows only
// when the effect started by FadeIn has ended. In between neither body is shown, though isRobot_
// already reads true. Does nothing before Init has finished or without a robot body.
void Car::TransformToRobot(bool adjustTrans) {
  if (!_isInit || !robotTruck_) return;
  if (!bianshenFadeObj) {
    engine::Log::Errorf("Car.TransformToRobot: car {} has no \"bianshen_fade\" node", id());
    return;
  }
  // Cancels the pending steps of an earlier change; a late FadeOut step would otherwise hide the
  // robot or bring the car body back.
  engine::Tweens::Kill(bianshenFadeObj.Get());
  if (isHost_) {
    if (drive_) ResHelper::PlaySound(kTransformSound);
    EventDispatcher::Singleton().DispatchEvent(EventID::HostStartTransfotmToRobot);
  }
  engine::Rigidbody* rb = body();
  // Read before the wheel sets are swapped and written back after AdjustRPM, so the change does
  // not cost the car its speed.
  const engine::Vector3 v = velocity();
  carTruck_->gameObject()->SetActive(false);
  if (carWheels) carWheels->SetActive(false);
  if (robotWheels) robotWheels->SetActive(true);
  if (rb) rb->SetAngularVelocity({0, 0, 0});
  if (adjustTrans && rb) {
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    transform()->SetRotation(engine::Quaternion::identity);
  }
  isRobot_ = true;
  if (robotWheels) robotWheels->AdjustRPM();
  SetVelocity(v);
  FadeIn();
  SyncHurtSmokeEffect();
}

// Plays the morph effect forwards, then shows the robot in a delayed call. That call is bound to
// the fade node, so killing the node's tweens cancels it. drive_ is read again inside it, because
// the car may have started or stopped during the effect.
void Car::FadeIn() {
  engine::GameObject* fade = bianshenFadeObj.Get();
  fade->SetActive(true);
  engine::Animator* animator = FadeAnimator(bianshenFadeObj);
  const bool driving = drive_;
  if (animator) {
    animator->Play(driving ? "bianshen" : "bianshen_idle");
    animator->SetFloat("MultSpeed", 1);
  }
  const float delay = FadeClipLength(!driving);
  engine::Tweens::DelayedCall(fade, delay, [this] {
    robotTruck_->gameObject()->SetActive(true);
    bianshenFadeObj->SetActive(false);
    if (robotAnimator_) robotAnimator_->Play(drive_ ? "bianshen_in" : "bianshen_in_idle");
    SetrobotAniIsRunValue(drive_);
    SyncAccelerateEffect();
    if (isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostEndTransfotmToRobot);
    // With an empty tank no drain starts, so nothing here turns the robot back by itself.
    if (_energy > 0.01f) StartEnergyDrain();
  });
}

// Spreads a full tank over the robot time. With 100 units and 10 s, perUnit is 0.1 s, each 0.05 s
// tick takes 0.5 units, and the tank is empty after 200 ticks. Returning true keeps the timer
// running; false ends it once TransformToCar has been called. The max keeps the division valid
// when the transform energy is 0.
void Car::StartEnergyDrain() {
  const float transformEnergy = attribute_ ? static_cast<float>(attribute_->transformEnergy()) : 0.0f;
  const float robotTime = attribute_ ? attribute_->robotTime() : 0.0f;
  const float perUnit = robotTime / std::max(1.0f, transformEnergy);
  engine::Tweens::RepeatWhile(gameObject(), kDrainInterval, [this, perUnit] {
    if (!drive_) return true;  // the robot time pauses while the car stands
    // A robot time of 0 empties the tank at the first tick.
    SetEnergy(perUnit > 0 ? _energy - kDrainInterval / perUnit : 0.0f);
    if (_energy <= 0) {
      TransformToCar(true);
      return false;
    }
    return true;
  });
}

// Mirror of TransformToRobot: the wheels and the flag switch at once, and the car body returns at
// the end of FadeOut. With adjustTrans only the rotation about y stays frozen, so the car can
// pitch and roll again.
void Car::TransformToCar(bool adjustTrans) {
  if (!_isInit || !robotTruck_ || !bianshenFadeObj) return;
  if (isHost_ && drive_) ResHelper::PlaySound(kTransformSound);
  engine::Tweens::Kill(bianshenFadeObj.Get());
  engine::Rigidbody* rb = body();
  const engine::Vector3 v = velocity();
  if (adjustTrans && rb) rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotationY);
  isRobot_ = false;
  if (carWheels) carWheels->SetActive(true);
  if (robotWheels) robotWheels->SetActive(false);
  if (carWheels) carWheels->AdjustRPM();
  SetVelocity(v);
  FadeOut();
  SyncHurtSmokeEffect();
}

// Runs two waits in a row: the robot's current animation state, then the morph effect played
// backwards. Only after both is the car body shown. Without a robot animator the first wait is 0.
void Car::FadeOut() {
  float delay = 0;
  if (robotAnimator_) {
    robotAnimator_->SetBool("BianShenOut", true);
    delay = robotAnimator_->GetCurrentAnimatorStateInfo(0).length;
  }
  engine::Tweens::DelayedCall(bianshenFadeObj.Get(), delay, [this] {
    robotTruck_->gameObject()->SetActive(false);
    bianshenFadeObj->SetActive(true);
    const bool driving = drive_;
    if (engine::Animator* animator = FadeAnimator(bianshenFadeObj)) {
      // Starting at normalized time 1 with a speed of -1 runs the clip from its end to its start;
      // FadeIn sets the speed back to 1.
      animator->Play(driving ? "bianshen" : "bianshen_idle", 0, 1);
      animator->SetFloat("MultSpeed", -1);
    }
    // Bound to the same node as the outer call, so one Kill stops the change at either stage.
    engine::Tweens::DelayedCall(bianshenFadeObj.Get(), FadeClipLength(!driving), [this] {
      bianshenFadeObj->SetActive(false);
      carTruck_->gameObject()->SetActive(true);
      SyncAccelerateEffect();
    });
  });
}

// Becomes a robot within this call, with no effect and no need for a fade node. The speed comes
// from saveKeepVel instead of the current velocity, and the host's start and end events are both
// sent before it returns.
void Car::TransformToRobotDirect() {
  if (!_isInit || !robotTruck_) return;
  if (bianshenFadeObj) engine::Tweens::Kill(bianshenFadeObj.Get());
  if (isHost_) {
    if (drive_) ResHelper::PlaySound(kTransformSound);
    EventDispatcher::Singleton().DispatchEvent(EventID::HostStartTransfotmToRobot);
  }
  carTruck_->gameObject()->SetActive(false);
  if (carWheels) carWheels->SetActive(false);
  if (robotWheels) robotWheels->SetActive(true);
  if (engine::Rigidbody* rb = body()) {
    rb->SetAngularVelocity({0, 0, 0});
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  }
  transform()->SetRotation(engine::Quaternion::identity);
  isRobot_ = true;
  if (robotWheels) robotWheels->AdjustRPM();
  SetVelocity(saveKeepVel);
  SyncHurtSmokeEffect();
  robotTruck_->gameObject()->SetActive(true);
  if (bianshenFadeObj) bianshenFadeObj->SetActive(false);
  if (robotAnimator_) robotAnimator_->Play("run");
  SetrobotAniIsRunValue(drive_);
  SyncAccelerateEffect();
  if (isHost_) EventDispatcher::Singleton().DispatchEvent(EventID::HostEndTransfotmToRobot);
  if (_energy > 0.01f) StartEnergyDrain();
}

void Car::UpdateRobotAnimation(float dt, float h) {
  if (!robotAnimator_) return;
  const engine::Vector3 v = velocity();
  const float roll = carTruck_ ? Signed180(carTruck_->localEulerAngles().z) : 0.0f;
  // 10 degrees of body roll already give the full turn value; an Euler angle of 355 folds to -5
  // and gives -0.5.
  SetrobotAniTurnValue(std::clamp(0.1f * roll, -1.0f, 1.0f));
  float target = 0;
  float rate = 10;
  if (isAccelerating_) {
    target = 1;
    rate = 6;
  } else if (drive_ && !_idlingDrive) {
    target = 0.3f;
  }
  // Closes a share of the gap per call: at rate 10 and a dt of 0.02 that is a fifth, so 0 moves to
  // 0.06 towards 0.3.
  SetrobotAniSpeedValue(Mathf::Lerp(robotAniSpeedValue(), target, rate * dt));
  int jump = 0;
  // The order matters: with h at 3 a rising car gives 1 and a falling one 2, while at h 2 a
  // falling car gives 0.
  if (h > 1 && v.y > 0)
    jump = 1;
  else if (h > 2.5f)
    jump = 2;
  robotAnimator_->SetInteger(robotJumpStateId, jump);
  SetrobotAniIsRunValue(drive_ || v.z > 0.1f);
}

float Car::robotAniSpeedValue() const {
  return robotAnimator_ ? robotAnimator_->GetFloat(robotAniSpeedValueId) : 0;
}

void Car::SetrobotAniSpeedValue(float value) {
  if (robotAnimator_) robotAnimator_->SetFloat(robotAniSpeedValueId, value);
}

void Car::SetrobotAniTurnValue(float value) {
  if (robotAnimator_) robotAnimator_->SetFloat(robotAniTurnValueId, value);
}

void Car::SetrobotAniIsRunValue(bool value) {
  if (robotAnimator_) robotAnimator_->SetBool(robotAniIsRunId, value);
}

void Car::SetrobotMirrorValue(bool value) {
  if (robotAnimator_) robotAnimator_->SetBool(robotMirrorId, value);
}

}  // namespace game
