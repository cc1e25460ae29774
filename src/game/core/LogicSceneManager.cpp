#include "game/core/LogicSceneManager.h"

#include <map>

#include "game/core/CarsScene.h"
#include "game/core/ShopScene.h"
#include "platform/core/Log.h"

namespace game {
namespace {

std::map<std::string, LogicSceneManager::SceneFactory, std::less<>>& Registry() {
  static std::map<std::string, LogicSceneManager::SceneFactory, std::less<>> registry = {
      {"CarsScene", [] { return std::make_shared<CarsScene>(); }},
      {"ShopScene", [] { return std::make_shared<ShopScene>(); }},
  };
  return registry;
}

LogicSceneManager::CloseWindowHook& CloseHook() {
  static LogicSceneManager::CloseWindowHook hook;
  return hook;
}

}  // namespace

void LogicSceneManager::RegisterScene(std::string name, SceneFactory factory) {
  if (!factory) {
    engine::Log::Error(fmt::format("LogicSceneManager: no factory given for scene \"{}\"", name));
    return;
  }
  Registry()[std::move(name)] = std::move(factory);
}

bool LogicSceneManager::IsSceneRegistered(std::string_view name) { return Registry().contains(name); }

void LogicSceneManager::SetCloseWindowHook(CloseWindowHook hook) { CloseHook() = std::move(hook); }

LogicSceneManager::Entry* LogicSceneManager::FindEntry(std::string_view name) {
  for (Entry& e : sceneMap)
    if (e.first == name) return &e;
  return nullptr;
}

const LogicSceneManager::Entry* LogicSceneManager::FindEntry(std::string_view name) const {
  for (const Entry& e : sceneMap)
    if (e.first == name) return &e;
  return nullptr;
}

LogicSceneBase* LogicSceneManager::FindScene(std::string_view name) const {
  const Entry* e = FindEntry(name);
  return e ? e->second.get() : nullptr;
}

bool LogicSceneManager::HasSceneEntry(std::string_view name) const { return FindEntry(name) != nullptr; }

void LogicSceneManager::LeaveCurrent() {
  curScene->Hide();
  if (curScene->ExitDestory) {
    curScene->Destroy();
    if (Entry* e = FindEntry(curScene->sceneName)) e->second = nullptr;
  }
}

void LogicSceneManager::EnterScene(std::string_view sceneName) {
  if (curScene && curScene->sceneName == sceneName) return;

  Entry* stored = FindEntry(sceneName);
  const bool live = stored != nullptr && stored->second != nullptr;
  auto factory = Registry().find(sceneName);
  if (!live && factory == Registry().end()) {
    // Checked before anything changes, so a bad name leaves the current scene shown.
    engine::Log::Error(fmt::format("LogicSceneManager: \"{}\" is not a registered scene", sceneName));
    return;
  }

  std::shared_ptr<LogicSceneBase> left = curScene;
  const bool leftIsEnd = left && left->isEndScene;
  if (left) {
    ChangeSceneCloseWindow();
    LeaveCurrent();
  }

  // Hooks of the left scene may have changed the map, so look again.
  stored = FindEntry(sceneName);
  if (stored != nullptr && stored->second != nullptr) {
    if (!leftIsEnd) stored->second->prevScene = left;
    curScene = stored->second;
  } else {
    std::shared_ptr<LogicSceneBase> scene = factory->second();
    if (!scene) {
      engine::Log::Error(fmt::format("LogicSceneManager: the factory of \"{}\" made no scene", sceneName));
      curScene = nullptr;
      return;
    }
    scene->sceneName = std::string(sceneName);
    if (stored != nullptr)
      stored->second = scene;
    else
      sceneMap.emplace_back(scene->sceneName, scene);
    if (!leftIsEnd) scene->prevScene = left;
    curScene = scene;
    scene->Init();
  }
  // Keep the scene alive through its own Show even if it switches scenes from there.
  std::shared_ptr<LogicSceneBase> shown = curScene;
  shown->Show();
}

void LogicSceneManager::ExitCurScene() {
  if (!curScene) return;
  std::shared_ptr<LogicSceneBase> left = curScene;
  LeaveCurrent();

  std::shared_ptr<LogicSceneBase> prev = left->prevScene;
  if (!prev) {
    curScene = nullptr;
    EnterScene("MainScene");
    return;
  }
  Entry* e = FindEntry(prev->sceneName);
  if (e != nullptr && e->second != nullptr) {
    // A scene made again under the same name since it was left is the one to return to.
    curScene = e->second;
  } else {
    if (e != nullptr)
      e->second = prev;
    else
      sceneMap.emplace_back(prev->sceneName, prev);
    curScene = prev;
    prev->Init();
  }
  std::shared_ptr<LogicSceneBase> shown = curScene;
  shown->Show();
}

void LogicSceneManager::DestroyAllScene() {
  // Copied first: the hooks may enter or leave scenes.
  std::vector<Entry> entries = sceneMap;
  for (Entry& e : entries) {
    if (!e.second) continue;
    e.second->Hide();
    e.second->Destroy();
  }
  // Scenes point back at each other through prevScene; cut those links so the scenes are freed.
  auto unlink = [](std::shared_ptr<LogicSceneBase> s) {
    while (s) s = std::exchange(s->prevScene, nullptr);
  };
  for (Entry& e : entries) unlink(e.second);
  for (Entry& e : sceneMap) unlink(e.second);
  unlink(curScene);
  sceneMap.clear();
  curScene = nullptr;
}

void LogicSceneManager::ChangeSceneCloseWindow() {
  const CloseWindowHook& hook = CloseHook();
  if (!hook) return;
  // Copied: closing a window may change the set.
  const std::vector<std::string> names(changeSceneCloseWindowNames.begin(),
                                       changeSceneCloseWindowNames.end());
  for (const std::string& name : names) hook(name, false);
}

}  // namespace game
