#include "game/autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/archive/Archive.h"
#include "game/battle/MainScene.h"
#include "game/level/LevelRuntime.h"
#include "game/level/MapProps.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UIStage.h"

namespace game {

namespace {

// The battle scene turns a drag across the whole screen width into 19 units of steering.
constexpr float kSteerUnitsPerScreen = 19.0f;
// A finger moves at most this share of the screen width per frame (a quick, human swipe).
constexpr float kMaxFingerStep = 0.04f;
// The finger stays this far inside the screen edges; beyond, it lifts and presses again.
constexpr float kEdgeMargin = 0.06f;

std::optional<RoadThing::Kind> KindOf(MapPropsType type) {
  switch (type) {
    case MapPropsType::Obstacle:
    case MapPropsType::Dead:
    case MapPropsType::Vehicle:
    case MapPropsType::SlowZone:
      return RoadThing::Kind::Hazard;
    case MapPropsType::Energy:
    case MapPropsType::Accelerator:
      return RoadThing::Kind::Pickup;
    default:
      return std::nullopt;
  }
}

}  // namespace

Autopilot::Autopilot(AutopilotFinger& finger, RaceFinished onRaceFinished)
    : finger_(finger), onRaceFinished_(std::move(onRaceFinished)) {
  liftTimer_ = engine::Random::Range(3.0f, 8.0f);
}

void Autopilot::Step(float frameTime) {
  if (releaseNextFrame_) {
    releaseNextFrame_ = false;
    Lift();
  }
  TrackRace(frameTime);
  ActOnWindows(frameTime);
}

void Autopilot::Finish() {
  Lift();
  CloseRace();
}

// --- race record -----------------------------------------------------------------------------

void Autopilot::TrackRace(float frameTime) {
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  if (runtime != runtime_.Get()) {
    // A new level root: the previous race is over (the end window closed, or the level restarted).
    CloseRace();
    runtime_ = runtime;
    if (runtime) {
      raceOpen_ = true;
      record_ = RaceRecord{};
      record_.level = runtime->levelCfg.id();
      coinsAtStart_ = Archive::GetCoin();
      diamondsAtStart_ = Archive::GetDiamond();
      raceSeconds_ = 0;
      lastRank_ = 0;
    }
  }
  if (!runtime || !raceOpen_) return;
  lastStats_ = runtime->statistics;
  if (CarHost* host = runtime->host.Get()) lastRank_ = host->rank();
  if (runtime->isEnd) record_.success = true;
  ++record_.frames;
  raceSeconds_ += frameTime;
  if (raceSeconds_ > stuckSeconds && !stuck_) {
    stuck_ = true;
    engine::Log::Errorf("autoplay: level {} has not ended after {} s; the run is stuck", record_.level,
                        stuckSeconds);
  }
}

void Autopilot::CloseRace() {
  if (!raceOpen_) return;
  raceOpen_ = false;
  record_.rank = lastRank_;
  record_.kills = lastStats_.killAICount;
  record_.duration = lastStats_.passUseTime;
  record_.rebirths = lastStats_.rebirthCount;
  record_.coins = Archive::GetCoin() - coinsAtStart_;
  record_.diamonds = Archive::GetDiamond() - diamondsAtStart_;
  if (onRaceFinished_) onRaceFinished_(record_);
}

// --- windows ---------------------------------------------------------------------------------

void Autopilot::ActOnWindows(float frameTime) {
  UIManager& ui = UIManager::Singleton();
  const std::string top = ui.GetTopWindow();
  if (top != topWindow_) {
    topWindow_ = top;
    topWindowSeconds_ = 0;
    actedOnWindow_ = false;
    actAfter_ = engine::Random::Range(0.6f, 1.8f);  // a player reads the window first
  } else {
    topWindowSeconds_ += frameTime;
  }
  const bool thought = topWindowSeconds_ >= actAfter_;

  if (top == "BattleWindow" || top == "MainWindow" || top.empty()) {
    Drive(frameTime);
    return;
  }
  Lift();
  if (actedOnWindow_ || !thought) return;
  if (top == "EndWindow") {
    // Half the time the player watches the video for the multiplied reward.
    const bool video = engine::Random::value() < 0.5f;
    actedOnWindow_ = PressButton(video ? buttons.endMultiplied : buttons.endPlain) ||
                     PressButton(video ? buttons.endPlain : buttons.endMultiplied);
  } else if (top == "FailWindow") {
    // Revive through the video most of the time; otherwise let the countdown run out.
    actedOnWindow_ = true;
    if (engine::Random::value() < 0.7f && lastStats_.rebirthCount < 2) PressButton(buttons.failRevive);
  } else if (top == "AdVideoWindow") {
    // Videos close themselves; one that runs far too long is closed by hand.
    if (topWindowSeconds_ > 60.0f) actedOnWindow_ = PressButton(buttons.adVideoClose);
  } else {
    // A popup the autopilot has no plan for: close it if it can be closed.
    actedOnWindow_ = PressButton(top + "/closeBtn");
    if (!actedOnWindow_ && reportedUnknown_ != top) {
      reportedUnknown_ = top;
      engine::Log::Info("autoplay: no plan for window " + top);
    }
  }
}

// --- driving ---------------------------------------------------------------------------------

engine::Vector2 Autopilot::RoadPoint() const {
  const engine::Vector2 screen = engine::ui::UIStage::Instance().screenSize();
  // Middle of the screen, a third up from the bottom: road, clear of the HUD's corners.
  return {screen.x * 0.5f, screen.y * 0.33f};
}

void Autopilot::Drive(float frameTime) {
  MainScene* scene = MainScene::Instance;
  CarHost* host = scene ? scene->host.Get() : nullptr;
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  if (!host || !runtime || host->IsDead() || runtime->isEnd) {
    Lift();
    return;
  }
  if (scene->pause) {
    // Waiting at the start or after a rebirth: the first press starts the race.
    if (fingerState_ == FingerState::Up && topWindowSeconds_ >= actAfter_) {
      fingerAt_ = RoadPoint();
      finger_.Press(fingerAt_);
      fingerState_ = FingerState::Down;
    }
    return;
  }
  // Now and then the player lifts the finger for a moment and the car runs on by itself.
  if (liftedTimer_ > 0) {
    liftedTimer_ -= frameTime;
    Lift();
    return;
  }
  liftTimer_ -= frameTime;
  if (liftTimer_ <= 0) {
    liftTimer_ = engine::Random::Range(3.0f, 8.0f);
    liftedTimer_ = engine::Random::Range(0.2f, 0.8f);
    Lift();
    return;
  }
  if (fingerState_ == FingerState::Up) {
    fingerAt_ = RoadPoint();
    finger_.Press(fingerAt_);
    fingerState_ = FingerState::Down;
    return;  // the press sets the steering target to where the car is
  }
  const engine::Vector3 pos = host->transform()->position();
  GatherRoad(*runtime, pos.z);
  const float want = LaneChooser::Choose(pos.z, host->targetX(), road_);
  const float width = engine::ui::UIStage::Instance().screenSize().x;
  float stepPx = (want - host->targetX()) * width / kSteerUnitsPerScreen;
  const float maxStep = kMaxFingerStep * width;
  stepPx = std::clamp(stepPx, -maxStep, maxStep);
  if (std::fabs(stepPx) < 0.5f) return;
  const float next = fingerAt_.x + stepPx;
  if (next < width * kEdgeMargin || next > width * (1 - kEdgeMargin)) {
    // Out of room on the glass: lift, and the next press starts again from the middle.
    Lift();
    return;
  }
  fingerAt_.x = next;
  finger_.Move(fingerAt_);
}

void Autopilot::GatherRoad(const LevelRuntime& runtime, float hostZ) {
  road_.clear();
  for (const engine::Handle<MapProps>& handle : runtime.activateds) {
    const MapProps* prop = handle.Get();
    if (!prop) continue;
    const std::optional<RoadThing::Kind> kind = KindOf(prop->type());
    if (!kind) continue;
    const engine::Vector3 at = prop->transform()->position();
    if (at.z < hostZ - 2 || at.z > hostZ + LaneChooser::kLookAhead) continue;
    RoadThing thing{*kind, at.x, at.z, 1.0f};
    // The prop's colliders give its lateral extent (a wide barrier, a narrow cone).
    bool first = true;
    for (const engine::Collider* collider : prop->GetComponentsInChildren<engine::Collider>()) {
      const engine::Bounds b = collider->bounds();
      const float lo = b.min().x, hi = b.max().x;
      if (first) {
        thing.x = (lo + hi) * 0.5f;
        thing.halfWidth = (hi - lo) * 0.5f;
        first = false;
      } else {
        const float l = std::min(lo, thing.x - thing.halfWidth), h = std::max(hi, thing.x + thing.halfWidth);
        thing.x = (l + h) * 0.5f;
        thing.halfWidth = (h - l) * 0.5f;
      }
    }
    road_.push_back(thing);
  }
  for (const engine::Handle<Car>& handle : runtime.cars) {
    const Car* car = handle.Get();
    if (!car || car->isHost || car->IsDead()) continue;
    const engine::Vector3 at = car->transform()->position();
    if (at.z < hostZ || at.z > hostZ + 30) continue;
    road_.push_back({RoadThing::Kind::Rival, at.x, at.z, 1.2f});
  }
}

// --- finger ----------------------------------------------------------------------------------

bool Autopilot::PressButton(const std::string& path) {
  engine::ui::UIObject* button = UIManager::Singleton().GetWindowChildByPath(path);
  if (!button || !button->visible()) return false;
  const engine::Vector2 centre = button->LocalToGlobal({button->width() * 0.5f, button->height() * 0.5f});
  Lift();
  fingerAt_ = engine::ui::UIStage::Instance().UIToScreen(centre);
  finger_.Press(fingerAt_);
  fingerState_ = FingerState::Down;
  releaseNextFrame_ = true;  // a tap: down in this frame, up in the next
  return true;
}

void Autopilot::Lift() {
  if (fingerState_ == FingerState::Up) return;
  finger_.Release(fingerAt_);
  fingerState_ = FingerState::Up;
}

}  // namespace game
