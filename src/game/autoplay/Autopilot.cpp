#include "game/autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/archive/Archive.h"
#include "game/battle/MainScene.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/level/MapProps.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CarHost.h"
#include "game/weapons/Weapon.h"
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
// Rivals with less than this share of the car's own hit points are rammed, not overtaken: nose to
// tail the spikes win that exchange.
constexpr float kRamHpShare = 1.0f;
// Below this forward speed for this long (after the start), the car counts as held up.
constexpr float kStalledSpeed = 4.0f;
constexpr float kStalledSeconds = 1.0f;
constexpr const char* kAdWindow = "AdVideoWindow";
// Seconds a window may stay on top after a press before the player presses its plain way out.
constexpr float kPatience = 6.0f;

std::optional<RoadThing::Kind> KindOf(MapPropsType type) {
  switch (type) {
    case MapPropsType::Obstacle:
    case MapPropsType::Dead:
    case MapPropsType::Vehicle:
    case MapPropsType::SlowZone:
      return RoadThing::Kind::Hazard;
    case MapPropsType::Energy:
      return RoadThing::Kind::Pickup;
    case MapPropsType::Accelerator:
      return RoadThing::Kind::Ramp;
    default:
      return std::nullopt;
  }
}

// The widest cone a car's ranged weapons cover, as the tangent of its half angle, and its reach. A
// player learns both by being shot at.
struct GunCone {
  float halfTan = 0;
  float range = 0;
};

GunCone WidestGun(const Car& car) {
  GunCone cone;
  for (const auto& [id, weapons] : car.carWeapons())
    for (const engine::Handle<Weapon>& handle : weapons) {
      const Weapon* weapon = handle.Get();
      if (!weapon || weapon->cfg.type() != WeaponType::Ranged) continue;
      const float degrees = std::clamp(weapon->cfg.attackAngle() * 0.5f, 0.0f, 80.0f);
      cone.halfTan = std::max(cone.halfTan, std::tan(degrees * 3.14159265f / 180.0f));
      cone.range = std::max(cone.range, weapon->levelCfg.attackDistance());
    }
  return cone;
}

}  // namespace

Autopilot::Autopilot(AutopilotFinger& finger, RaceFinished onRaceFinished)
    : finger_(finger),
      onRaceFinished_(std::move(onRaceFinished)),
      meta_([this](const std::string& path) { return PressButton(path); }) {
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

int Autopilot::CarsOwned() {
  int owned = 0;
  if (const AnythingBean* garage =
          GameDataManager::Instance().AnythingContainer.GetBean(RedPointDataFilter::kGarageOrderRow))
    for (int id : garage->intArray()) owned += Archive::HaveCar(id) ? 1 : 0;
  return owned;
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
    if (runtime) meta_.NewVisit();
    if (runtime) {
      raceOpen_ = true;
      record_ = RaceRecord{};
      record_.level = runtime->levelCfg.id();
      coinsAtStart_ = Archive::GetCoin();
      diamondsAtStart_ = Archive::GetDiamond();
      raceStarted_ = false;
      raceSeconds_ = 0;
      lastRank_ = 0;
      hostWasRobot_ = hostWasAlive_ = false;
    }
  }
  // The clock runs with or without a level: a run that never gets to a race is stuck as well.
  raceSeconds_ += frameTime;
  if (raceSeconds_ > stuckSeconds && !stuck_) {
    stuck_ = true;
    if (raceOpen_)
      engine::Log::Errorf("autoplay: level {} has not ended after {} s; the run is stuck", record_.level,
                          stuckSeconds);
    else
      engine::Log::Errorf("autoplay: no level has been loaded for {} s; the run is stuck", stuckSeconds);
  }
  if (!runtime || !raceOpen_) return;
  lastStats_ = runtime->statistics;
  CarHost* host = runtime->host.Get();
  if (!raceStarted_ && MainScene::Instance && !MainScene::Instance->pause) {
    // The race starts: what it pays is counted from here, after the play on the home screen.
    raceStarted_ = true;
    coinsAtStart_ = Archive::GetCoin();
    diamondsAtStart_ = Archive::GetDiamond();
    record_.coinBalance = coinsAtStart_;
    record_.diamondBalance = diamondsAtStart_;
    record_.carId = host ? host->id() : 0;
    record_.carLevel = Archive::GetCarLevel(record_.carId) + 1;
    record_.tryOut = MainScene::Instance->tryOutCarId != 0;
    record_.carsOwned = CarsOwned();
  }
  if (host) lastRank_ = host->rank();
  const bool robot = host && host->isRobot();
  const bool alive = host && !host->IsDead();
  if (robot && !hostWasRobot_) ++record_.robots;
  if (!alive && hostWasAlive_) record_.deaths.push_back(lastStats_.passUseTime);
  hostWasRobot_ = robot;
  hostWasAlive_ = alive;
  if (runtime->isEnd) record_.success = true;
  ++record_.frames;
}

void Autopilot::CloseRace() {
  if (!raceOpen_) return;
  raceOpen_ = false;
  record_.rank = lastRank_;
  record_.kills = lastStats_.killAICount;
  record_.duration = lastStats_.passUseTime;
  record_.rebirths = lastStats_.rebirthCount;
  record_.shots = lastStats_.shotCounts;
  record_.coins = Archive::GetCoin() - coinsAtStart_;
  record_.diamonds = Archive::GetDiamond() - diamondsAtStart_;
  if (onRaceFinished_) onRaceFinished_(record_);
}

// --- windows ---------------------------------------------------------------------------------

void Autopilot::ActOnWindows(float frameTime) {
  UIManager& ui = UIManager::Singleton();
  // The ad overlay never counts as the top window, so that the screen under it stays the one on top;
  // a player sees the ad, though, and a press then only lands on the ad.
  const std::string top = ui.IsWindowOpen(kAdWindow) ? kAdWindow : ui.GetTopWindow();
  if (top != topWindow_) {
    topWindow_ = top;
    topWindowSeconds_ = 0;
    actedOnWindow_ = false;
    actAfter_ = engine::Random::Range(0.6f, 1.8f);  // a player reads the window first
  } else {
    topWindowSeconds_ += frameTime;
  }
  const bool thought = topWindowSeconds_ >= actAfter_;
  // A window that stays on top whatever the autopilot does would hold the run for good.
  const bool racePage = top == "BattleWindow" || top == "MainWindow" || top.empty();
  if (!racePage && topWindowSeconds_ > windowStallSeconds && !stuck_) {
    stuck_ = true;
    engine::Log::Errorf("autoplay: {} has been on top for {} s; the run is stuck", top, windowStallSeconds);
  }

  // Before a race the home screen is the meta game's.
  MainScene* scene = MainScene::Instance;
  if (top == "MainWindow" && scene && scene->pause && LevelRuntime::Instance && meta_.PlayHome(frameTime))
    return;
  if (racePage) {
    Drive(frameTime);
    return;
  }
  Lift();
  if (meta_.ActOnWindow(top, frameTime)) return;
  // Still there a while after the press, and no video came up over it: the press did nothing (a video
  // that could not be shown); the player takes the plain way out.
  const bool unanswered = actedOnWindow_ && topWindowSeconds_ - actedAt_ > kPatience;
  if ((actedOnWindow_ && !unanswered) || !thought) return;
  const bool first = !actedOnWindow_;
  actedAt_ = topWindowSeconds_;
  if (top == "EndWindow") {
    // Half the time the player watches the video for the multiplied reward.
    const bool video = first && engine::Random::value() < 0.5f;
    actedOnWindow_ = PressButton(video ? buttons.endMultiplied : buttons.endPlain) ||
                     PressButton(video ? buttons.endPlain : buttons.endMultiplied);
  } else if (top == "FailWindow") {
    // Its countdown ends it whatever the video did.
    if (!first) return;
    // Revive through the video most of the time; otherwise let the countdown run out.
    actedOnWindow_ = true;
    if (engine::Random::value() < 0.7f && lastStats_.rebirthCount < 2) PressButton(buttons.failRevive);
  } else if (top == kAdWindow) {
    // Videos close themselves; one that runs far too long is closed by hand.
    if (topWindowSeconds_ > 60.0f) actedOnWindow_ = PressButton(buttons.adVideoClose);
  } else {
    // A popup the autopilot has no plan for: close it if it can be closed.
    if (!first) return;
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
    slowSeconds_ = 0;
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
  GatherRoad(*runtime, *host, pos.z);
  // Held up (wedged against a wall's end or between cars): whatever is there is in the way, so the
  // car steers off its line until it runs freely again.
  slowSeconds_ = host->velocity().z < kStalledSpeed ? slowSeconds_ + frameTime : 0.0f;
  if (slowSeconds_ > kStalledSeconds)
    road_.push_back({RoadThing::Kind::Hazard, pos.x, pos.z + 1.0f, LaneChooser::kCarHalfWidth});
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

void Autopilot::GatherRoad(const LevelRuntime& runtime, const CarHost& host, float hostZ) {
  road_.clear();
  // Every prop of the layout, not only the woken ones: props that stay for good (ramps) leave the
  // woken list at once, and a player sees what lies ahead before it wakes.
  for (const engine::Handle<MapProps>& handle : runtime.mapPropss) {
    const MapProps* prop = handle.Get();
    if (!prop || !prop->gameObject()->activeInHierarchy()) continue;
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
  // A rival weaker than the car is rammed: the nose spikes finish it before its rear guns matter.
  // Stronger ones are overtaken. In robot form everything is rammed.
  const float ownHp = static_cast<float>(host.hp());
  const GunCone aim = WidestGun(host);
  for (const engine::Handle<Car>& handle : runtime.cars) {
    const Car* car = handle.Get();
    if (!car || car->isHost() || car->IsDead()) continue;
    const engine::Vector3 at = car->transform()->position();
    if (at.z < hostZ - LaneChooser::kAlongside || at.z > hostZ + LaneChooser::kRivalLookAhead) continue;
    RoadThing rival{RoadThing::Kind::Rival, at.x, at.z, LaneChooser::kCarHalfWidth};
    rival.ram = host.isRobot() || static_cast<float>(car->hp()) < kRamHpShare * ownHp;
    const GunCone threat = WidestGun(*car);
    rival.threatTan = threat.halfTan;
    rival.threatRange = threat.range;
    rival.aimTan = aim.halfTan;
    rival.aimRange = aim.range;
    road_.push_back(rival);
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
