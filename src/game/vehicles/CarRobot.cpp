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
// Highest number tried in the accelerate_1, accelerate_2 and so on node names.
constexpr int kMaxBoostAnchors = 9;

// Maps an angle into -180 to 180, so 350 becomes -10 and -190 becomes 170. Without it a slight
// tilt the other way would read as almost a full turn.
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

// Uses a robot body that is already set, or creates one from the car's row. The later changes of
// form return early while robotTruck is empty, so leaving here without a body is a valid outcome.
void Car::BuildRobotBody() {
  engine::Transform* robot = robotTruck.Get();
  if (!robot) {
    // A car without a robot body simply never shows one; the robot wheels stay empty.
    if (!cfg || cfg->robotPrefabPath().empty()) return;
    engine::GameObject* go = ResHelper::Instantiate(cfg->robotPrefabPath());
    if (!go) return;
    robot = go->transform();
    robotTruck = robot;
  }
  robotIkHolder = robot->gameObject()->AddComponent<AnimatorIKHolder>();
  robot->gameObject()->SetLayer(Layers::CarBody);
  robot->SetParent(transform(), true);
  robot->SetPosition(transform()->position());
  robot->gameObject()->SetActive(false);
  robot->SetLocalRotation(engine::Quaternion::identity);

  robotCollider = robot->gameObject()->GetComponent<engine::Collider>();
  // Created only together with a body, which is why other methods test robotWheels before using
  // it.
  robotWheels = std::make_unique<RobotWheels>(*this);

  // The search includes inactive objects because the body was switched off just above.
  if (auto* animator = robot->gameObject()->GetComponentInChildren<engine::Animator>(true)) {
    robotAnimator = animator;
    robotAniSpeedValueId = engine::Animator::StringToHash("SpeedValue");
    robotAniTurnValueId = engine::Animator::StringToHash("TurnValue");
    robotAniIsRunId = engine::Animator::StringToHash("Run");
    robotMirrorId = engine::Animator::StringToHash("Mirror");
    robotJumpStateId = engine::Animator::StringToHash("JumpState");
  }
  // Rag doll off until the robot dies.
  for (engine::Rigidbody* bone : robot->gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
    bone->SetIsKinematic(true);
    if (auto* c = bone->gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(false);
    bone->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    bone->SetDetectCollisions(false);
  }
  if (robotAnimator) {
    robotAnimator->SetEnabled(true);
    if (isHost) {
      // The host's animator keeps running even while its renderers are culled.
      robotAnimator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
      robotAnimator->Evaluate(0.01f);
    }
  }
  for (int i = 1; i <= kMaxBoostAnchors; ++i) {
    engine::GameObject* anchorObj =
        ResHelper::FindGameObjectByNameInAllChildren(robot->gameObject(), "accelerate_" + std::to_string(i));
    // The numbering must have no gaps: with accelerate_1, accelerate_2 and accelerate_4 only the
    // first two get a flame.
    if (!anchorObj) break;
    engine::Transform* anchor = anchorObj->transform();
    if (!cfg || cfg->robotAccelerateEffect().empty()) continue;
    engine::GameObject* flame = ResHelper::Instantiate(cfg->robotAccelerateEffect());
    if (!flame) continue;
    auto* ps = flame->GetComponentInChildren<engine::ParticleSystem>(true);
    if (ps) ps->Stop();
    // Placed in world space first; parenting then keeps that pose, so the flame sits on the anchor
    // and moves with it.
    flame->transform()->SetPositionAndRotation(anchor->position(), anchor->rotation());
    flame->transform()->SetParent(anchor, true);
    if (ps) robotAccelerateEffects.emplace_back(ps);
  }
  if (engine::GameObject* smoke =
          ResHelper::FindGameObjectByNameInAllChildren(robot->gameObject(), "smokePoint"))
    robotHurtEftNode = smoke->transform();
}

// Returns the length of the first clip whose name does or does not contain "idle", as asked. If
// none matches, the first clip found is used, and with no animator or no clips the result is 0, so
// the change of form goes on without a wait.
float Car::FadeClipLength(bool idle) const {
  engine::Animator* animator = FadeAnimator(bianshenFadeObj);
  if (!animator) return 0;
  float first = -1;
  for (const engine::AnimatorLayer& layer : animator->layers())
    for (const engine::AnimatorState& state : layer.states) {
      if (!state.clip) continue;
      // The starting -1 means that no clip has been seen yet.
      if (first < 0) first = state.clip->length;
      const bool isIdle = state.clip->name.find("idle") != std::string::npos;
      if (isIdle == idle) return state.clip->length;
    }
  return std::max(first, 0.0f);
}

// Swaps the driving side at once (wheels, constraints, isRobot) and leaves the visible swap to
// FadeIn. isRobot is therefore already true while the morph effect still plays and the robot body
// is hidden.
void Car::TransformToRobot(bool adjustTrans) {
  if (!_isInit || !robotTruck) return;
  if (!bianshenFadeObj) {
    engine::Log::Errorf("Car.TransformToRobot: car {} has no \"bianshen_fade\" node", id());
    return;
  }
  // Every delayed step of FadeIn and FadeOut hangs on this node, so killing it stops a change
  // still under way from later showing the wrong body.
  engine::Tweens::Kill(bianshenFadeObj.Get());
  if (isHost) {
    if (drive) ResHelper::PlaySound(kTransformSound);
    EventDispatcher::Singleton().DispatchEvent(EventID::HostStartTransfotmToRobot);
  }
  engine::Rigidbody* rb = body();
  // Read before the wheel sets are swapped and written back afterwards, so the car keeps its speed
  // through the change.
  const engine::Vector3 v = velocity();
  carTruck->gameObject()->SetActive(false);
  if (carWheels) carWheels->SetActive(false);
  if (robotWheels) robotWheels->SetActive(true);
  if (rb) rb->SetAngularVelocity({0, 0, 0});
  // With adjustTrans the car is set upright along the world axes and all rotation is frozen; the
  // display car passes false and keeps its pose.
  if (adjustTrans && rb) {
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    transform()->SetRotation(engine::Quaternion::identity);
  }
  isRobot = true;
  if (robotWheels) robotWheels->AdjustRPM();
  SetVelocity(v);
  FadeIn();
  SyncHurtSmokeEffect();
}

// Plays the morph clip and shows the robot when it ends. The caller must have checked
// bianshenFadeObj, which is used here without a test.
void Car::FadeIn() {
  engine::GameObject* fade = bianshenFadeObj.Get();
  fade->SetActive(true);
  engine::Animator* animator = FadeAnimator(bianshenFadeObj);
  // One reading picks both the clip and its length, so they match. The callback reads drive again
  // because the car may have started or stopped meanwhile.
  const bool driving = drive;
  if (animator) {
    animator->Play(driving ? "bianshen" : "bianshen_idle");
    animator->SetFloat("MultSpeed", 1);
  }
  const float delay = FadeClipLength(!driving);
  engine::Tweens::DelayedCall(fade, delay, [this] {
    robotTruck->gameObject()->SetActive(true);
    bianshenFadeObj->SetActive(false);
    if (robotAnimator) robotAnimator->Play(drive ? "bianshen_in" : "bianshen_in_idle");
    SetrobotAniIsRunValue(drive);
    SyncAccelerateEffect();
    if (isHost) EventDispatcher::Singleton().DispatchEvent(EventID::HostEndTransfotmToRobot);
    // Draining starts only after the morph, so the effect costs no robot time. With no energy
    // there is no drain and the robot form stays.
    if (_energy > 0.01f) StartEnergyDrain();
  });
}

// Spreads transformEnergy over robotTime of driving. With 100 energy and a time of 10, a unit
// lasts 0.1, so each 0.05 tick takes 0.5 and a full tank lasts 200 ticks, or 10. Without
// attributes perUnit is 0.
void Car::StartEnergyDrain() {
  const float transformEnergy = attribute ? static_cast<float>(attribute->transformEnergy()) : 0.0f;
  const float robotTime = attribute ? attribute->robotTime() : 0.0f;
  // The floor of 1 prevents a division by zero.
  const float perUnit = robotTime / std::max(1.0f, transformEnergy);
  engine::Tweens::RepeatWhile(gameObject(), kDrainInterval, [this, perUnit] {
    if (!drive) return true;  // the robot time pauses while the car stands
    // A robot time of 0 empties the tank at the first tick.
    SetEnergy(perUnit > 0 ? _energy - kDrainInterval / perUnit : 0.0f);
    if (_energy <= 0) {
      TransformToCar(true);
      return false;
    }
    return true;
  });
}

// The reverse of TransformToRobot: the car wheels take over at once, while FadeOut brings the car
// body back only after two animations.
void Car::TransformToCar(bool adjustTrans) {
  if (!_isInit || !robotTruck || !bianshenFadeObj) return;
  if (isHost && drive) ResHelper::PlaySound(kTransformSound);
  engine::Tweens::Kill(bianshenFadeObj.Get());
  engine::Rigidbody* rb = body();
  const engine::Vector3 v = velocity();
  // Only turning about the vertical axis stays frozen, so the car can pitch and roll again.
  if (adjustTrans && rb) rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotationY);
  isRobot = false;
  if (carWheels) carWheels->SetActive(true);
  if (robotWheels) robotWheels->SetActive(false);
  if (carWheels) carWheels->AdjustRPM();
  SetVelocity(v);
  FadeOut();
  SyncHurtSmokeEffect();
}

// Runs two waits in a row, the robot's current state and then the morph clip backwards, before the
// car body appears. Without a robot animator the first wait is 0.
void Car::FadeOut() {
  float delay = 0;
  if (robotAnimator) {
    robotAnimator->SetBool("BianShenOut", true);
    delay = robotAnimator->GetCurrentAnimatorStateInfo(0).length;
  }
  engine::Tweens::DelayedCall(bianshenFadeObj.Get(), delay, [this] {
    robotTruck->gameObject()->SetActive(false);
    bianshenFadeObj->SetActive(true);
    const bool driving = drive;
    if (engine::Animator* animator = FadeAnimator(bianshenFadeObj)) {
      // Starts at normalized time 1, the end of the clip, so that the speed of -1 below plays it
      // back to its beginning. FadeIn sets the speed to 1 again.
      animator->Play(driving ? "bianshen" : "bianshen_idle", 0, 1);
      animator->SetFloat("MultSpeed", -1);
    }
    // Hung on the same node as the first wait, so a new change of form cancels whichever of the
    // two is pending.
    engine::Tweens::DelayedCall(bianshenFadeObj.Get(), FadeClipLength(!driving), [this] {
      bianshenFadeObj->SetActive(false);
      carTruck->gameObject()->SetActive(true);
      SyncAccelerateEffect();
    });
  });
}

// Changes form within one call, with no morph, so it also works without a fade node. It always
// straightens the car and restores saveKeepVel rather than the current velocity. The host's start
// and end events both go out before it returns.
void Car::TransformToRobotDirect() {
  if (!_isInit || !robotTruck) return;
  if (bianshenFadeObj) engine::Tweens::Kill(bianshenFadeObj.Get());
  if (isHost) {
    if (drive) ResHelper::PlaySound(kTransformSound);
    EventDispatcher::Singleton().DispatchEvent(EventID::HostStartTransfotmToRobot);
  }
  carTruck->gameObject()->SetActive(false);
  if (carWheels) carWheels->SetActive(false);
  if (robotWheels) robotWheels->SetActive(true);
  if (engine::Rigidbody* rb = body()) {
    rb->SetAngularVelocity({0, 0, 0});
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  }
  transform()->SetRotation(engine::Quaternion::identity);
  isRobot = true;
  if (robotWheels) robotWheels->AdjustRPM();
  SetVelocity(saveKeepVel);
  SyncHurtSmokeEffect();
  robotTruck->gameObject()->SetActive(true);
  // A change killed above may have left the morph effect visible.
  if (bianshenFadeObj) bianshenFadeObj->SetActive(false);
  if (robotAnimator) robotAnimator->Play("run");
  SetrobotAniIsRunValue(drive);
  SyncAccelerateEffect();
  if (isHost) EventDispatcher::Singleton().DispatchEvent(EventID::HostEndTransfotmToRobot);
  if (_energy > 0.01f) StartEnergyDrain();
}

void Car::UpdateRobotAnimation(float dt, float h) {
  if (!robotAnimator) return;
  const engine::Vector3 v = velocity();
  // The lean comes from the car body node, which keeps its angles while hidden. A roll of 4
  // degrees gives a turn value of 0.4, and 10 or more gives the full 1.
  const float roll = carTruck ? Signed180(carTruck->localEulerAngles().z) : 0.0f;
  SetrobotAniTurnValue(std::clamp(0.1f * roll, -1.0f, 1.0f));
  float target = 0;
  float rate = 10;
  if (isAccelerating) {
    target = 1;
    rate = 6;
  } else if (drive && !_idlingDrive) {
    target = 0.3f;
  }
  // Moves part of the way each call: at dt = 0.02 and rate 6, a value of 0 goes to 0.12 on its way
  // to 1.
  SetrobotAniSpeedValue(Mathf::Lerp(robotAniSpeedValue(), target, rate * dt));
  int jump = 0;
  // Rising above 1 gives state 1; above 2.5 without rising gives 2. Falling between 1 and 2.5
  // already counts as 0.
  if (h > 1 && v.y > 0)
    jump = 1;
  else if (h > 2.5f)
    jump = 2;
  robotAnimator->SetInteger(robotJumpStateId, jump);
  // The run goes on while the car still rolls forward after drive is cleared.
  SetrobotAniIsRunValue(drive || v.z > 0.1f);
}

// The animator itself stores the smoothed value; UpdateRobotAnimation reads it back here as the
// start of its next step.
float Car::robotAniSpeedValue() const {
  return robotAnimator ? robotAnimator->GetFloat(robotAniSpeedValueId) : 0;
}

void Car::SetrobotAniSpeedValue(float value) {
  if (robotAnimator) robotAnimator->SetFloat(robotAniSpeedValueId, value);
}

void Car::SetrobotAniTurnValue(float value) {
  if (robotAnimator) robotAnimator->SetFloat(robotAniTurnValueId, value);
}

// Does nothing without an animator, so the changes of form can call it unchecked.
void Car::SetrobotAniIsRunValue(bool value) {
  if (robotAnimator) robotAnimator->SetBool(robotAniIsRunId, value);
}

void Car::SetrobotMirrorValue(bool value) {
  if (robotAnimator) robotAnimator->SetBool(robotMirrorId, value);
}

}  // namespace game
