/*
 * Moves the camera rig through a level. The rig stands still until StartRun; then LateUpdate steps
 * it towards the target car, or towards the wreck when there is no car, until ChangeToEndView
 * parks it. Awake takes the rig's placed pose as offset and angles, which SetFollowPara may
 * replace. Following moves the rig itself, while the glide into the chase pose is local to the
 * camera object below it, so the two can run together.
 */
#include "game/battle/FollowCamera.h"

#include <limits>

#include "game/level/CameraRig.h"
#include "game/vehicles/Car.h"
#include "platform/anim/Animation.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

const engine::Vector3 kChasePosition{0, 0, 0};
const engine::Vector3 kChaseAngles{-12, 0, 0};
constexpr float kChaseGlideSeconds = 1.0f;
const engine::Vector3 kEndViewPosition{9.15f, 35.13f, 38.92f};
const engine::Vector3 kEndViewAngles{75.762f, -130.734f, 42.828f};
// Shorter than one frame at 60 fps (about 0.017 s), so the end view appears as a cut.
constexpr float kEndViewTweenSeconds = 0.01f;

}  // namespace

void FollowCamera::Awake() {
  // The newest rig wins: the previous level's rig may still be waiting for its end-of-frame
  // destruction when the next level root is made.
  mInstance = this;
  // The handlers look up the instance at each call and capture no rig, so they serve whichever one
  // is current and do nothing when there is none.
  CameraRig::SetHandlers({
      .shake =
          [] {
            if (Instance) Instance->Shake();
          },
      .changeToEndView =
          [](float endZ) {
            if (Instance) Instance->ChangeToEndView(endZ);
          },
  });
  engine::Transform* rig = transform();
  // The placed position serves as the offset: with a car at the origin, the goal is exactly where
  // the rig was placed.
  posOffset = rig->position();
  eulerAngles = rig->eulerAngles();
  if (engine::Transform* shake = rig->Find("BreathCamera/ShakeCamera"))
    shakeCamAnim = shake->gameObject()->GetComponent<engine::Animation>();
}

engine::Transform* FollowCamera::cameraNode() const {
  engine::GameObject* go = cameraTransform.Get();
  return go ? go->transform() : nullptr;
}

engine::Animation* FollowCamera::breathAnimation() const {
  engine::GameObject* go = breathAnim.Get();
  return go ? go->GetComponent<engine::Animation>() : nullptr;
}

void FollowCamera::SetFollowPara(const std::optional<engine::Vector3>& offset,
                                 const std::optional<engine::Vector3>& angles) {
  if (angles) eulerAngles = *angles;
  if (offset)
    posOffset = *offset;
  else
    yFollowSpeedScale = 1;
  // Turning the rig would swing the camera below it, so the camera's world pose is read before the
  // turn and put back after it.
  engine::Transform* cam = cameraNode();
  engine::Vector3 camPos;
  engine::Quaternion camRot;
  if (cam) {
    camPos = cam->position();
    camRot = cam->rotation();
  }
  transform()->SetRotation(engine::Quaternion::Euler(eulerAngles));
  if (cam) cam->SetPositionAndRotation(camPos, camRot);
}

void FollowCamera::StartShowPlayer() { startFollow = false; }

void FollowCamera::StartRun() {
  startFollow = true;
  if (engine::Animation* breath = breathAnimation()) breath->Stop();
  if (engine::Transform* cam = cameraNode()) {
    engine::Tweens::LocalMoveTo(cam, kChasePosition, kChaseGlideSeconds).SetEase(engine::Ease::OutQuad);
    engine::Tweens::LocalRotateTo(cam, engine::Quaternion::Euler(kChaseAngles), kChaseGlideSeconds)
        .SetEase(engine::Ease::OutQuad);
  }
}

void FollowCamera::Shake() {
  if (isEnd) return;
  if (engine::Animation* anim = shakeCamAnim.Get()) anim->Play();
}

void FollowCamera::ChangeToEndView(float endZ) {
  engine::Tweens::Kill(gameObject());
  // The rig can be destroyed with its level during the delay, so the callback holds a handle and
  // checks it.
  engine::Handle<FollowCamera> self = this;
  engine::Tweens::DelayedCall(gameObject(), kEndViewDelay, [self, endZ] {
    FollowCamera* rig = self.Get();
    if (!rig) return;
    rig->isEnd = true;
    // With both targets cleared FollowStep returns before it moves anything, which keeps the rig
    // parked although startFollow stays true.
    rig->target.Reset();
    rig->targetTrans.Reset();
    // Only x and z are set; y keeps the height of the last follow goal.
    rig->targetPosCache.x = 0;
    rig->targetPosCache.z = endZ;
    engine::Transform* node = rig->transform();
    node->SetPosition(rig->targetPosCache);
    if (node->childCount() > 0) {
      engine::Transform* view = node->GetChild(0);
      engine::Tweens::LocalMoveTo(view, kEndViewPosition, kEndViewTweenSeconds);
      engine::Tweens::LocalRotateTo(view, engine::Quaternion::Euler(kEndViewAngles), kEndViewTweenSeconds);
    }
  });
}

void FollowCamera::ShowCamera() { gameObject()->SetActive(true); }
void FollowCamera::HideCamera() { gameObject()->SetActive(false); }

void FollowCamera::LateUpdate() { FollowStep(engine::Time::deltaTime()); }

void FollowCamera::FollowStep(float dt) {
  if (!startFollow) return;
  yFollowSpeedScale = engine::Mathf::Clamp01(yFollowSpeedScale + dt * kEaseInPerSecond);
  // The ease-in damps the velocity carried over from the last step, not the goal. A small scale
  // removes most of the momentum, and at 1 nothing is taken away.
  curVel *= yFollowSpeedScale;

  engine::Vector3 goal;
  float smoothTime = 0;
  if (Car* car = target.Get()) {
    const engine::Vector3 p = car->transform()->position();
    // The last term pulls the goal back towards the middle of the road: with a factor of 0.1, a
    // car at x 5 gives x 4.5 plus the offset.
    goal = p + posOffset + engine::Vector3(-1, 0, 0) * p.x * horizontalFactor;
    // With the default smoothness of 0.1 this gives 0.0013 s while driving and 0.001 s while
    // idling.
    smoothTime = smoothness * (car->idlingDrive() ? kIdlingSmoothFactor : kTargetSmoothFactor);
  } else if (engine::Transform* wreck = targetTrans.Get()) {
    const engine::Vector3 p = wreck->position();
    // Only the lower bound is meant to bite: a wreck at y -8 is followed as if at -3. Its x is
    // followed in full, without horizontalFactor.
    goal = engine::Vector3(p.x, engine::Mathf::Clamp(p.y, kWreckMinY, 9999.0f), p.z) + posOffset;
    smoothTime = smoothness * kWreckSmoothFactor;
  } else {
    return;
  }
  // Remembered for the end view, which takes its height from here.
  targetPosCache = goal;
  engine::Transform* rig = transform();
  rig->SetPosition(engine::Vector3::SmoothDamp(rig->position(), goal, curVel, smoothTime,
                                               std::numeric_limits<float>::infinity(), dt));
  rig->SetRotation(engine::Quaternion::Euler(eulerAngles));
}

}  // namespace game
