// Slow motion, the host's death with the fail window, and the revival behind the place of death.
#include "game/archive/Archive.h"
#include "game/battle/FollowCamera.h"
#include "game/battle/MainScene.h"
#include "game/core/Utils.h"
#include "game/level/LevelRuntime.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

// The death sequence waits this long in game time, so slow motion stretches it.
constexpr float kDeathSequenceDelay = 1.5f;
// Together with the delay and ramp below, this sets the real wait for the fail window. Two seconds
// at 0.15 pass 0.3 s of game time and the 0.3 s ramp about 0.17 s, so the 1.5 s sequence ends
// after roughly 3.3 real seconds.
constexpr float kDeathSlowScale = 0.15f;
constexpr float kDeathSlowDuration = 0.3f;
constexpr float kDeathSlowDelay = 2.0f;

// Rebirth probes: a wide box finds a stretch of bare road, a car-sized one finds its surface.
constexpr float kRebirthBehind = 40.0f;
constexpr float kRebirthStep = 30.0f;
// The first probe is 40 behind the death and the last 60 steps further, 1840 behind.
constexpr int kRebirthProbes = 61;
constexpr float kProbeHeight = 20.0f;
const engine::Vector3 kClearBox{4, 0.1f, 15};
constexpr float kClearDistance = 40.0f;
const engine::Vector3 kSurfaceBox{2.2f, 0.1f, 3};
constexpr float kSurfaceDistance = 60.0f;
// Energy a robot needs to come back as one.
constexpr float kRobotRebirthEnergy = 2.0f;

}  // namespace

// Drops the time scale at once, holds it for delay, then ramps it back to 1 over durTime. An
// earlier ramp is killed first, or it would keep writing its own scale over this one.
void MainScene::CameraSlowShow(float scaleValue, float durTime, float delay) {
  slowMotionRamp_.Kill();
  engine::Time::SetTimeScale(scaleValue);
  // The ramp runs on unscaled time; otherwise the slow motion would stretch its own recovery.
  slowMotionRamp_ = engine::Tweens::Value(timeScaleHolder, scaleValue, 1.0f, durTime,
                                          [](float v) { engine::Time::SetTimeScale(v); })
                        .SetEase(engine::Ease::Linear)
                        .SetUnscaled()
                        .SetDelay(delay);
}

// Saves what Rebirth needs to restore. It must run while the host still exists, and the values go
// into the level statistics because CreateHost destroys the old car.
void MainScene::OnHostDeadBefore() {
  CarHost* h = host.Get();
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  if (!h || !runtime) return;
  runtime->statistics.hostEnergyBeforeDead = h->energy();
  runtime->statistics.lastHostIsRobot = h->isRobot();
}

void MainScene::OnHostDead(int /*evtId*/, const std::any& payload) {
  OnHostAccelerateEnd();
  CameraSlowShow(kDeathSlowScale, kDeathSlowDuration, kDeathSlowDelay);
  engine::Tweens::DelayedCall(timeScaleHolder, kDeathSequenceDelay,
                              [] { UIManager::Singleton().OpenWindow("FailWindow", UILayer::HUD1, true); });
  // Set without waiting for the delayed calls, so steering and extra cars stop now while the level
  // runtime keeps going until the sequence ends.
  pause = true;
  engine::Tweens::DelayedCall(timeScaleHolder, kDeathSequenceDelay, [] {
    // The runtime is looked up when the call fires, since the level may be gone by then.
    if (LevelRuntime* runtime = LevelRuntime::Instance.Get()) {
      runtime->StopDrive();
      runtime->Stop(true);
    }
  });
  if (FollowCamera* cam = cameraFollowObj.Get()) {
    engine::Handle<engine::Transform> wreck;
    // any_cast matches the exact type only, so a handle and a plain pointer are tried separately.
    // With another payload the camera gets an empty target.
    if (const auto* handle = std::any_cast<engine::Handle<engine::Transform>>(&payload)) {
      wreck = *handle;
    } else if (const auto* node = std::any_cast<engine::Transform*>(&payload)) {
      wreck = *node;
    }
    cam->targetTrans = wreck;
  }
  Archive::AddLevelFaileCount();
}

engine::Vector3 MainScene::FindRebirthPosition(float deathZ) {
  const int all = Utils::NameToLayer({"Road", "Obstacle", "ShouLei", "CarBody", "Acceleration"});
  const int road = Utils::NameToLayer({"Road"});
  const engine::Vector3 down(0, -1, 0);
  float z = deathZ - kRebirthBehind;
  float y = kProbeHeight;
  for (int probe = 0; probe < kRebirthProbes; ++probe) {
    const engine::Vector3 origin(0, kProbeHeight, z);
    engine::RaycastHit hit;
    // Clear road: the box meets something, and nothing it meets is off the road layer.
    const bool any = engine::Physics::BoxCast(origin, kClearBox, down, hit, engine::Quaternion::identity,
                                              kClearDistance, all);
    // The same cast without the road layer: a hit means something other than road lies in the box,
    // and the probe moves on.
    const bool blocked =
        any && engine::Physics::BoxCast(origin, kClearBox, down, hit, engine::Quaternion::identity,
                                        kClearDistance, all & ~road);
    if (any && !blocked &&
        engine::Physics::BoxCast(origin, kSurfaceBox, down, hit, engine::Quaternion::identity,
                                 kSurfaceDistance, all)) {
      y = hit.point.y + 0.1f;
      z = hit.point.z;
      break;
    }
    z -= kRebirthStep;
  }
  // A spot at or before z 0 is replaced by the start of the track. If no probe succeeds, z ends
  // 1870 behind the death, so this also covers deaths up to that distance.
  if (z > 0) return {0, y, z};
  return {0, 0.1f, 0};
}

void MainScene::Rebirth() {
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  if (!runtime) return;
  LevelStatistics& stats = runtime->statistics;
  stats.rebirthCount += 1;
  runtime->ClearDeadModel();
  CreateHost();
  CarHost* h = host.Get();
  if (!h) return;
  h->transform()->SetPosition(FindRebirthPosition(stats.lastHostPos.z));
  h->SetPlayAccelerate(true);
  h->SetEnergy(stats.hostEnergyBeforeDead);
  // Energy must exceed the limit: a robot that died with exactly 2 comes back as a car.
  if (stats.lastHostIsRobot && stats.hostEnergyBeforeDead > kRobotRebirthEnergy) h->TransformToRobotDirect();
  UIManager::Singleton().SendWindowMessage("BattleWindow", 1, std::any());
}

}  // namespace game
