#pragma once
// The battle: the logic scene that plays levels. It is entered first at start-up and survives when
// the garage or the shop is entered (it is hidden, not destroyed). The one instance is reachable
// through MainScene::Instance.
#include <any>
#include <optional>
#include <string>

#include "game/battle/ControlBindings.h"
#include "game/core/LogicSceneBase.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
}

namespace game {

struct LevelBean;
struct CarBean;
struct Vec3;
struct DragGesture;
class Car;
class CarHost;
class FollowCamera;

class MainScene : public LogicSceneBase {
 public:
  MainScene();
  ~MainScene() override;

  static MainScene* Instance;

  void Init() override;
  void Show() override;
  void Hide() override;

  // Discards the running level and loads the archive's current one. A level that cannot be raced
  // (a damaged layout) is skipped with a log line: the archive moves on to the next level.
  void LoadLevel();
  // pause = true, then LoadLevel (fail and pause windows).
  void ReStart();
  // The host reached the finish: stop the run, open the end window, advance the archive.
  void GameEnd();
  // Revives the host behind its place of death, after the fail window's video.
  void Rebirth();
  // A try-out car replaces the player's own car for one run.
  void CreateTryOutCar(int id);
  // Slow motion: the time scale jumps to scaleValue and eases back to 1 over durTime unscaled
  // seconds, starting after delay unscaled seconds.
  void CameraSlowShow(float scaleValue, float durTime, float delay);

  // Destroys the current host and builds the selected (or try-out) car at the origin.
  void CreateHost();
  engine::Handle<CarHost> CreateHost(const CarBean& cfg, bool fullLevel,
                                     const std::string& defaultTireEffectName);
  engine::Handle<Car> CreateAICar(int cfgId, const engine::Vector3& position, bool joinRank);

  // Touch handlers (registered with the input manager while the scene is shown).
  void OnScreenTouchBegin(int id, const engine::Vector3& pos);
  void OnScreenDrag(const DragGesture& gesture);
  void OnScreenTouchEnd(int id, const engine::Vector3& pos);

  // Keyboard and gamepad (registered with the input manager while the scene is shown). While the race
  // waits, the steer controls and confirm (when the top window has no primary button) start it as a
  // touch would; while it runs, steering drags the steering target as a finger sweeping
  // kSteerScreensPerSecond of the screen width per second at full push, and pause opens the pause
  // window (or, on the pause window, continues).
  void OnControlAction(ControlAction action);
  void OnSteer(float steer, float deltaTime);
  static constexpr float kSteerScreensPerSecond = 1.0f;
  // The pause window over the running race (pause control, the window leaving the foreground);
  // nothing when the race does not run or is paused already.
  void PauseRace();
  // The application leaving the foreground pauses the race (registered with the start-up object
  // while the scene is shown); coming back leaves the pause window up, the race waits for the player.
  void OnApplicationFocus(bool focused);
  void OnApplicationPause(bool paused);

  // Starts or resumes the race; does nothing while it runs.
  void PlayGame();
  // Queues the try-out offer for a car of the level the player does not own.
  void CheckTryOut();
  // One step of the repeating extra-car check; false ends the repetition for this run.
  bool CheckNeedGenOtherAiCar();

  // Event handlers (subscribed while the scene is shown).
  void OnHostCarAccelerate();
  void OnHostAccelerateEnd();
  void OnHostDeadBefore();
  void OnHostDead(int evtId, const std::any& payload);

  // Tuning-table rule for a computer car's level: its row's level until the player has passed more
  // than `threshold` levels, then passed - threshold + 1 (never below 0).
  static int AICarLevel(int rowLevel, int passedLevels, int threshold);
  // A camera parameter of the level row; a vector of (near) zeros means "keep the camera's own".
  static std::optional<engine::Vector3> CameraPara(const Vec3& value);
  // Where a revived host goes: on clear road 40 or more units behind `deathZ` (box probes every 30
  // units back); when no probe finds any, 20 up at the last probe's z, or the start line when that
  // lies behind the start.
  static engine::Vector3 FindRebirthPosition(float deathZ);

  // True while the race is not running: before the first touch, after death, after the end.
  bool pause = true;
  engine::Vector2 lastTouchScreenPoint;
  // The player's car of the current run (empty before the first creation).
  engine::Handle<CarHost> host;
  // The row of the level being played.
  const LevelBean* levelCfg = nullptr;
  // Owns every time-scale tween and the delayed calls of the death sequence, so one kill stops all.
  engine::Handle<engine::GameObject> timeScaleHolder;
  engine::Handle<engine::GameObject> accCameraEffectObj;
  engine::Handle<FollowCamera> cameraFollowObj;
  engine::Handle<engine::GameObject> otherAiCarHolder;
  // Extra computer cars spawned in this run.
  int otherAiCarCount = 0;
  // A try-out car that replaces the player's own car for one run; 0 = none.
  int tryOutCarId = 0;

 private:
  enum class Loaded { Level, Nothing, Unraceable };
  Loaded TryLoadLevel();
  void Subscribe();
  void Unsubscribe();
  // The host unless there is none or it died (a host that died this frame goes at its end).
  CarHost* LiveHost() const;
  // What a first touch on the road does: the race starts (or resumes) with the host driving.
  void StartDriving(CarHost& host);

  // The slow-motion ramp alone: a new slow motion replaces it without cancelling the death sequence
  // that shares its owner.
  engine::Tween slowMotionRamp_;
  bool subscribed_ = false;
};

}  // namespace game
