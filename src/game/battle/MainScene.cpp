/*
 * Loads one battle level at a time and connects the running race to input, events and the
 * application's focus. Init publishes the instance and loads the archive's current level;
 * LoadLevel then repeats TryLoadLevel, moving the archive on, until a level can be raced or the
 * tries run out. Each try tears down the previous run before it builds the level root, the host,
 * the computer cars and the camera. Show and Hide attach and detach the handlers around that, and
 * Show builds the host anew. Time-scale tweens hang on a holder object kept apart from the level,
 * so they must be killed by hand at each load.
 */
#include "game/battle/MainScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/archive/Archive.h"
#include "game/battle/FollowCamera.h"
#include "game/battle/InputManager.h"
#include "game/battle/InputTypes.h"
#include "game/core/AppLifecycle.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "game/vehicles/CarHost.h"
#include "game/weapons/BattleSlowMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace game {

MainScene* MainScene::Instance = nullptr;

MainScene::MainScene() {
  auto* holder = engine::GameObject::Create("timeScaleHolder");
  engine::DontDestroyOnLoad(holder);
  timeScaleHolder = holder;
}

// The slow-motion handler is cleared only while Instance still points here; if another scene's
// Init has taken over, its handler stays in place. The holder may already be gone after an engine
// reset, hence the check.
MainScene::~MainScene() {
  Unsubscribe();
  if (Instance == this) {
    Instance = nullptr;
    BattleSlowMotion::SetHandler(nullptr);
  }
  if (auto* holder = timeScaleHolder.Get()) engine::Destroy(holder);
}

void MainScene::Init() {
  ExitDestory = false;
  Instance = this;
  // Weapons report the player's kills here for the slow motion; the scene outlives every weapon.
  BattleSlowMotion::SetHandler([](float scaleValue, float durTime, float delay) {
    // Looks the scene up at call time instead of capturing it, so a late report after destruction
    // does nothing.
    if (MainScene::Instance) MainScene::Instance->CameraSlowShow(scaleValue, durTime, delay);
  });
  const AnythingBean* cars = GameDataManager::Instance().AnythingContainer.GetBean(7);
  if (cars && !cars->intArray().empty()) {
    Archive::GetCar(cars->intArray()[0]);
  } else {
    engine::Log::Error("tuning row 7 names no starting car");
  }
  LoadLevel();
  if (AppLifecycle* launch = AppLifecycle::Singleton()) launch->CheckOffline();
  if (Archive::CanSign()) {
    UIManagerExtension::RegisterPopup(UIManager::Singleton(), "SignWindow", 2, 0, std::any());
  }
}

// LoadLevel has already built a host, but the selected car may have changed while the scene was
// hidden, so CreateHost replaces it.
void MainScene::Show() {
  Subscribe();
  CreateHost();
  if (FollowCamera* cam = cameraFollowObj.Get()) cam->ShowCamera();
}

void MainScene::Hide() {
  // A try-out ends here: the CreateHost of the next Show falls back to the selected car.
  tryOutCarId = 0;
  Unsubscribe();
  if (FollowCamera* cam = cameraFollowObj.Get()) cam->HideCamera();
}

void MainScene::Subscribe() {
  // The mouse, action-down and steer registrations add a copy each time, so without this guard a
  // second Show would make those handlers run twice per input, and Unsubscribe would remove just
  // one copy.
  if (subscribed_) return;
  subscribed_ = true;
  EventDispatcher& events = EventDispatcher::Singleton();
  events.AddListener(EventID::HostAccelerate, this, &MainScene::OnHostCarAccelerate);
  events.AddListener(EventID::HostAccelerateEnd, this, &MainScene::OnHostAccelerateEnd);
  events.AddListener(EventID::HostDead, this, &MainScene::OnHostDead);
  events.AddListener(EventID::HostDeadBefore, this, &MainScene::OnHostDeadBefore);
  InputManager& input = InputManager::Singleton();
  input.RegisterMouseDownHandle(InputManager::MouseDownCallback(this, &MainScene::OnScreenTouchBegin));
  input.RegisterSceneDragHandle(InputManager::SceneDragEvent(this, &MainScene::OnScreenDrag));
  input.RegisterMouseUpHandle(InputManager::MouseUpCallback(this, &MainScene::OnScreenTouchEnd));
  input.RegisterActionDownHandle(InputManager::ActionDownCallback(this, &MainScene::OnControlAction));
  input.RegisterSteerHandle(InputManager::SteerCallback(this, &MainScene::OnSteer));
  if (AppLifecycle* launch = AppLifecycle::Singleton()) {
    launch->RegisterApplicationFocusAct({this, &MainScene::OnApplicationFocus});
    launch->RegisterApplicationPauseAct({this, &MainScene::OnApplicationPause});
  }
}

void MainScene::Unsubscribe() {
  // Show and Hide pair up, but a scene destroyed while shown must not leave handlers on itself.
  if (!subscribed_) return;
  subscribed_ = false;
  EventDispatcher& events = EventDispatcher::Singleton();
  events.RemoveListener(EventID::HostAccelerate, this, &MainScene::OnHostCarAccelerate);
  events.RemoveListener(EventID::HostAccelerateEnd, this, &MainScene::OnHostAccelerateEnd);
  events.RemoveListener(EventID::HostDead, this, &MainScene::OnHostDead);
  events.RemoveListener(EventID::HostDeadBefore, this, &MainScene::OnHostDeadBefore);
  InputManager& input = InputManager::Singleton();
  // A freshly built callback matches the registered one because handlers compare by object and
  // method. Whatever Subscribe adds needs its counterpart here.
  input.UnRegisterMouseDownHandle(InputManager::MouseDownCallback(this, &MainScene::OnScreenTouchBegin));
  input.UnRegisterSceneDragHandle(InputManager::SceneDragEvent(this, &MainScene::OnScreenDrag));
  input.UnRegisterMouseUpHandle(InputManager::MouseUpCallback(this, &MainScene::OnScreenTouchEnd));
  input.UnRegisterActionDownHandle(InputManager::ActionDownCallback(this, &MainScene::OnControlAction));
  input.UnRegisterSteerHandle(InputManager::SteerCallback(this, &MainScene::OnSteer));
  if (AppLifecycle* launch = AppLifecycle::Singleton()) {
    launch->UnRegisterApplicationFocusAct({this, &MainScene::OnApplicationFocus});
    launch->UnRegisterApplicationPauseAct({this, &MainScene::OnApplicationPause});
  }
}

// One component of 0.0001 or more is enough to make the vector count: (0, 0.5, 0) is returned
// whole, zeros included, while (0, 0, 0) gives nullopt. A row therefore cannot ask for an exact
// zero vector.
std::optional<engine::Vector3> MainScene::CameraPara(const Vec3& value) {
  constexpr float kZero = 0.0001f;
  if (std::fabs(value.x) < kZero && std::fabs(value.y) < kZero && std::fabs(value.z) < kZero)
    return std::nullopt;
  return engine::Vector3(value.x, value.y, value.z);
}

void MainScene::LoadLevel() {
  // Each skip moves the archive one level on, so after as many skips as there are levels every level
  // has been tried.
  int levels = 0;
  for (int id : TableExtension::GeThemeIds())
    if (const ThemeBean* theme = GameDataManager::Instance().ThemeContainer.GetBean(id))
      levels += static_cast<int>(theme->levels().size());
  // With 3 levels that all fail, this makes 4 tries and 3 moves of the archive, then logs and
  // gives up. Loaded::Nothing also ends the loop, since only an unraceable layout is a reason to
  // move on.
  for (int skipped = 0; TryLoadLevel() == Loaded::Unraceable; ++skipped) {
    if (skipped >= levels) {
      engine::Log::Error("no level of the game can be raced; nothing to load");
      return;
    }
    Archive::AddLevelIndex();
  }
}

MainScene::Loaded MainScene::TryLoadLevel() {
  otherAiCarCount = 0;
  tryOutCarId = 0;
  ResHelper::StopAllSound();
  if (!timeScaleHolder) {
    // An engine reset (a new session in the same process) takes every scene object with it.
    auto* holder = engine::GameObject::Create("timeScaleHolder");
    engine::DontDestroyOnLoad(holder);
    timeScaleHolder = holder;
  }
  // Delayed calls of the last run's death sequence share this owner and would otherwise fire into
  // the new level. A killed ramp leaves the time scale wherever it stood, so it is set back to 1
  // below.
  engine::Tweens::Kill(timeScaleHolder);
  slowMotionRamp_ = engine::Tween();
  engine::Time::SetTimeScale(1.0f);

  // Destroyed at once rather than deferred, so the old runtime is gone before the new level root
  // is instantiated.
  if (LevelRuntime* old = LevelRuntime::Instance.Get()) engine::DestroyImmediate(old->gameObject());
  host.Reset();
  cameraFollowObj.Reset();
  accCameraEffectObj.Reset();
  otherAiCarHolder.Reset();

  // Read again on every try, because LoadLevel may have moved the archive on since the last one.
  levelCfg = Archive::GetCurLevelBean();
  const ThemeBean* theme = Archive::GetCurThemeBean();
  UIManager::Singleton().OpenWindow("MainWindow", UILayer::MainUI, true);
  if (!levelCfg || !theme) {
    engine::Log::Error("the archive has no current level; nothing to load");
    return Loaded::Nothing;
  }

  engine::GameObject* root = ResHelper::Instantiate("LevelRoot");
  LevelRuntime* runtime = root ? root->GetComponent<LevelRuntime>() : nullptr;
  if (!runtime) {
    engine::Log::Error("the resource \"LevelRoot\" carries no level runtime; the level stays empty");
    if (root) engine::DestroyImmediate(root);
    return Loaded::Nothing;
  }
  root->SetName("level_" + std::to_string(levelCfg->id()));
  runtime->statistics.rebirthCount = 0;
  if (engine::Transform* rig = runtime->cameraRoot.Get())
    cameraFollowObj = rig->gameObject()->GetComponent<FollowCamera>();
  if (!cameraFollowObj) engine::Log::Error("the level root has no follow camera");

  runtime->Load(*levelCfg, *theme, false);
  // An empty string means the level can be raced. The question comes after Load because it judges
  // the layout that was built.
  if (std::string why = runtime->WhyNotRaceable(); !why.empty()) {
    engine::Log::Errorf("level {}: {}; skipping it", levelCfg->id(), why);
    engine::DestroyImmediate(root);
    // The row belongs to a level that was just discarded; null keeps CheckTryOut from making an
    // offer for it.
    levelCfg = nullptr;
    return Loaded::Unraceable;
  }

  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Transform* node = cam->transform();
    // The effect object is found by position, so it has to stay the first child of the main
    // camera.
    if (node->childCount() > 0) accCameraEffectObj = node->GetChild(0)->gameObject();
  }

  // tryOutCarId was zeroed above, so this builds the player's selected car.
  CreateHost();
  const std::vector<int>& aiCars = levelCfg->aiCars();
  // The list index also picks the start place: for cars {4, 9}, car 4 gets GetAIPos(0) and car 9
  // gets GetAIPos(1).
  for (int i = 0; i < static_cast<int>(aiCars.size()); ++i)
    CreateAICar(aiCars[static_cast<size_t>(i)], runtime->GetAIPos(i), true);

  runtime->onLevelCompleted += [] {
    if (MainScene::Instance) MainScene::Instance->GameEnd();
  };

  if (FollowCamera* cam = cameraFollowObj.Get()) {
    cam->SetFollowPara(CameraPara(levelCfg->offsetPos()), CameraPara(levelCfg->eulerAngles()));
    cam->StartShowPlayer();
  }

  if (levelCfg->type() == LevelType::Normal) {
    // Parented to the level and owner of the repeating check, so both belong to this run and the
    // next load starts its own.
    engine::GameObject* holder = engine::GameObject::Create("otherAiCarHolder", runtime->transform());
    otherAiCarHolder = holder;
    const AnythingBean* interval = GameDataManager::Instance().AnythingContainer.GetBean(13);
    // A missing row counts as 0 and takes the same error path as a non-positive interval; the
    // level still loads, without extra cars.
    const float seconds = interval ? interval->floatValue() : 0.0f;
    if (seconds > 0) {
      engine::Tweens::RepeatWhile(holder, seconds, [this] { return CheckNeedGenOtherAiCar(); });
    } else {
      engine::Log::Error("tuning row 13 gives no interval for the extra computer cars");
    }
  }

  CheckTryOut();
  return Loaded::Level;
}

void MainScene::ReStart() {
  // Set before loading so that the new level waits for the player's first touch.
  pause = true;
  LoadLevel();
}

void MainScene::CheckTryOut() {
  if (!levelCfg) return;
  std::vector<int> offers;
  for (int id : levelCfg->tryRandomCarIds())
    if (!Archive::HaveCar(id)) offers.push_back(id);
  if (offers.empty()) return;
  // If the row lists {3, 5, 8} and 5 is owned, offers is {3, 8} and the draw is Range(0, 2), whose
  // upper bound must be exclusive to stay inside the list. An id listed twice is entered twice in
  // the draw.
  const int pick = offers[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(offers.size())))];
  UIManagerExtension::RegisterPopup(UIManager::Singleton(), "TryOutWindow", 100, 1, std::any(pick));
}

void MainScene::CreateTryOutCar(int id) {
  // Has to be set before CreateHost, which reads it to choose the car. Hide and the next level
  // load clear it.
  tryOutCarId = id;
  CreateHost();
}

}  // namespace game
