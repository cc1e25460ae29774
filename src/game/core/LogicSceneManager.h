#pragma once
// Keeps the one current logic scene. Scenes are made by class name from a registry on their first
// entry, kept for reuse, and remember which scene they were entered from.
//
// The registry holds "CarsScene" and "ShopScene" from the start; the battle scene registers itself
// as "MainScene" with RegisterScene during start-up, so this layer does not depend on the battle.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/LogicSceneBase.h"
#include "game/core/SingletonBase.h"

namespace game {

class LogicSceneManager : public SingletonBase<LogicSceneManager> {
 public:
  using SceneFactory = std::function<std::shared_ptr<LogicSceneBase>()>;
  using CloseWindowHook = std::function<void(const std::string& name, bool dispose)>;

  // A later registration of a name replaces the earlier one.
  static void RegisterScene(std::string name, SceneFactory factory);
  template <class T>
  static void RegisterScene(std::string name) {
    RegisterScene(std::move(name), [] { return std::make_shared<T>(); });
  }
  static bool IsSceneRegistered(std::string_view name);

  // How ChangeSceneCloseWindow closes a window; the window manager installs itself here.
  static void SetCloseWindowHook(CloseWindowHook hook);

  LogicSceneBase* GetCurScene() const { return curScene.get(); }
  // Makes the named scene current: hides (and, with ExitDestory, destroys) the current one, creates
  // the named one on first entry (Init), then shows it. The current scene's own name does nothing. A
  // name that is neither stored nor registered is logged and changes nothing.
  void EnterScene(std::string_view sceneName);
  // Leaves the current scene for the one it was entered from, or for "MainScene" when it has none.
  void ExitCurScene();
  // Hides and destroys every stored scene, forgets them all and leaves no current scene.
  void DestroyAllScene();
  // Closes every window named in changeSceneCloseWindowNames.
  void ChangeSceneCloseWindow();

  // The live scene stored under `name`, or null (never created, or destroyed on exit).
  LogicSceneBase* FindScene(std::string_view name) const;
  // Whether `name` has an entry at all (a destroyed scene keeps a null one).
  bool HasSceneEntry(std::string_view name) const;

  // Windows closed whenever EnterScene leaves the current scene.
  std::set<std::string, std::less<>> changeSceneCloseWindowNames;

 private:
  friend class SingletonBase<LogicSceneManager>;
  LogicSceneManager() = default;

  using Entry = std::pair<std::string, std::shared_ptr<LogicSceneBase>>;
  Entry* FindEntry(std::string_view name);
  const Entry* FindEntry(std::string_view name) const;
  void LeaveCurrent();

  // By name, in creation order; a destroyed scene's entry holds null.
  std::vector<Entry> sceneMap;
  std::shared_ptr<LogicSceneBase> curScene;
};

}  // namespace game
