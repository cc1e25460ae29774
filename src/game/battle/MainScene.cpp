#include "game/battle/MainScene.h"

#include "game/archive/Archive.h"
#include "game/core/Launch.h"
#include "game/data/GameDataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace game {

MainScene* MainScene::Instance = nullptr;

MainScene::MainScene() {
  auto* holder = engine::GameObject::Create("timeScaleHolder");
  engine::DontDestroyOnLoad(holder);
  timeScaleHolder = holder;
}

MainScene::~MainScene() {
  if (Instance == this) Instance = nullptr;
  if (auto* holder = timeScaleHolder.Get()) engine::Destroy(holder);
}

void MainScene::Init() {
  ExitDestory = false;
  Instance = this;
  const AnythingBean* cars = GameDataManager::Instance().AnythingContainer.GetBean(7);
  if (cars && !cars->intArray().empty()) {
    Archive::GetCar(cars->intArray()[0]);
  } else {
    engine::Log::Error("tuning row 7 names no starting car");
  }
  LoadLevel();
  if (Launch* launch = Launch::Singleton()) launch->CheckOffline();
  if (Archive::CanSign()) {
    UIManagerExtension::RegisterPopup(UIManager::Singleton(), "SignWindow", 2, 0, std::any());
  }
}

void MainScene::Show() {}

void MainScene::Hide() { tryOutCarId = 0; }

void MainScene::LoadLevel() {
  otherAiCarCount = 0;
  tryOutCarId = 0;
  engine::Tweens::Kill(timeScaleHolder.Get());
  engine::Time::SetTimeScale(1.0f);
  levelCfg = Archive::GetCurLevelBean();
  if (!levelCfg) engine::Log::Error("the archive has no current level");
}

}  // namespace game
