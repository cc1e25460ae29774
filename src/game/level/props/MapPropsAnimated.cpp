/*
 * Holds a prop's animation still from Awake on and starts it once. Enter and each Update run
 * LaunchTest, which weighs the launch mode against the camera's z; Launch then sets isActive, so
 * later tests return at once.
 */
#include "game/level/props/MapPropsAnimated.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace game {

namespace {
engine::Transform* MainCameraNode() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->transform() : nullptr;
}
}  // namespace

void MapPropsAnimated::Awake() {
  // A legacy Animation takes precedence; the Animator is looked for only when there is none, so at
  // most one of the two handles gets set here.
  if (engine::Animation* legacy = GetComponentInChildren<engine::Animation>(true)) {
    anim = legacy;
    legacy->SetEnabled(false);
    legacy->Stop();
  } else if (engine::Animator* machine = GetComponent<engine::Animator>()) {
    animator = machine;
    machine->SetEnabled(false);
  }
  cameraTrans = MainCameraNode();
  if (launchMode < immediate || launchMode > distance) {
    engine::Log::Errorf("MapPropsAnimated {}: launchMode {} unknown, using offscreen", name(), launchMode);
    launchMode = offscreen;
  }
}

void MapPropsAnimated::Enter() {
  SetRunning(true);
  LaunchTest();
}

void MapPropsAnimated::Update() { LaunchTest(); }

void MapPropsAnimated::LaunchTest() {
  if (isActive) return;
  if (launchMode == immediate) {
    Launch();
    return;
  }
  // The camera rig may be created after the props of a level.
  if (!cameraTrans) cameraTrans = MainCameraNode();
  engine::Transform* camera = cameraTrans.Get();
  if (camera == nullptr) return;
  const float cameraZ = camera->position().z;
  const float propZ = transform()->position().z;
  if (launchMode == distance) {
    // With a distance of 80 and the prop at z 300, this launches once the camera is beyond z 220.
    if (cameraZ + distanceWithCamera > propZ) Launch();
  } else if (launchMode == offscreen) {
    if (cameraZ > propZ) Launch();
  }
}

void MapPropsAnimated::Launch() {
  if (engine::Animation* legacy = anim.Get()) {
    legacy->SetEnabled(true);
    legacy->Play();
  } else if (engine::Animator* machine = animator.Get()) {
    machine->SetEnabled(true);
  }
  // Set even when neither animation kind was found, which ends the testing for such a prop too.
  isActive = true;
}

}  // namespace game
