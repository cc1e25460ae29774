#pragma once
// Plays the game as a player would, through one finger: presses on the road to start, drags to
// steer around hazards and towards pickups and rivals, lifts the finger now and then, takes the
// plain or the multiplied reward on the end window, revives through the fail window's video or lets
// its countdown run out. It also keeps the record of each race (a race ends when the next level
// root appears: after the end window, or after a lost level comes back).
//
// Step() runs once before every frame. All its choices come from the game's one seeded generator,
// so a headless run stays a pure function of its seed.
#include <functional>
#include <string>
#include <vector>

#include "game/autoplay/AutopilotFinger.h"
#include "game/autoplay/LaneChooser.h"
#include "game/autoplay/MetaPilot.h"
#include "game/autoplay/RaceLog.h"
#include "game/level/LevelStatistics.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace game {

class CarHost;
class LevelRuntime;

class Autopilot {
 public:
  // Button names the autopilot presses, per window.
  struct Buttons {
    std::string endPlain = "EndWindow/closeBtn";
    std::string endMultiplied = "EndWindow/endBtn";
    std::string failRevive = "FailWindow/adBtn";
    std::string adVideoClose = "AdVideoWindow/closeBtn";
  };

  using RaceFinished = std::function<void(const RaceRecord&)>;

  Autopilot(AutopilotFinger& finger, RaceFinished onRaceFinished);

  void Step(float frameTime);
  // Closes the race in progress (end of the run); no record when no race was started.
  void Finish();

  Buttons buttons;
  // Plays the game at home between races; set racesOnly to only race (the meta windows that pop up
  // are still answered).
  MetaPilot& meta() { return meta_; }
  // Seconds a single race may take before the run is declared stuck.
  float stuckSeconds = 900;
  // Seconds one window other than the race's and the home screen may stay on top before the run is
  // declared stuck (the autopilot found no way past it).
  float windowStallSeconds = 120;
  bool stuck() const { return stuck_; }
  // Garage cars the player owns.
  static int CarsOwned();

 private:
  enum class FingerState { Up, Down };

  void TrackRace(float frameTime);
  void CloseRace();
  void ActOnWindows(float frameTime);
  void Drive(float frameTime);
  void GatherRoad(const LevelRuntime& runtime, const CarHost& host, float hostZ);
  bool PressButton(const std::string& path);
  void Lift();
  engine::Vector2 RoadPoint() const;

  AutopilotFinger& finger_;
  RaceFinished onRaceFinished_;
  // The play between races.
  MetaPilot meta_;

  // Race record.
  engine::Handle<LevelRuntime> runtime_;
  bool raceOpen_ = false;
  RaceRecord record_;
  LevelStatistics lastStats_;
  int lastRank_ = 0;
  bool raceStarted_ = false;  // the first touch of the level has started the race
  int64_t coinsAtStart_ = 0;
  int64_t diamondsAtStart_ = 0;
  float raceSeconds_ = 0;
  bool stuck_ = false;
  bool hostWasRobot_ = false;
  bool hostWasAlive_ = false;

  // Finger.
  FingerState fingerState_ = FingerState::Up;
  engine::Vector2 fingerAt_;
  bool releaseNextFrame_ = false;
  float liftTimer_ = 0;    // seconds until the next voluntary lift
  float liftedTimer_ = 0;  // seconds the finger stays up after a voluntary lift

  // Windows.
  std::string topWindow_;
  float topWindowSeconds_ = 0;  // how long the current top window has been on top
  float actAfter_ = 0;          // thinking time before acting on the current top window
  bool actedOnWindow_ = false;
  float actedAt_ = 0;  // topWindowSeconds_ at the last press on the window
  std::string reportedUnknown_;

  std::vector<RoadThing> road_;
  float slowSeconds_ = 0;  // seconds the car has been crawling while it should drive
};

}  // namespace game
