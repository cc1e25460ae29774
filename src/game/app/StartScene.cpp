/*
 * Fills the start scene: registers the race scene if needed, then creates one object for each
 * start-up component.
 */
#include "game/app/StartScene.h"

#include "game/app/Launch.h"
#include "game/battle/MainScene.h"
#include "game/core/LogicSceneManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BranchIOManager.h"
#include "platform/core/GameObject.h"

namespace game {

void StartScene::Build() {
  // A repeated Build finds the scene registered and does not register it again.
  if (!LogicSceneManager::IsSceneRegistered("MainScene"))
    LogicSceneManager::RegisterScene<MainScene>("MainScene");
  engine::GameObject::Create("Launch")->AddComponent<Launch>();
  engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
  engine::GameObject::Create("BranchIOManager")->AddComponent<BranchIOManager>();
}

}  // namespace game
