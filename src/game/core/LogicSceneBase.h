#pragma once
// A logic scene: one mode of play (battle, garage, shop) set up and torn down inside the one engine
// scene. LogicSceneManager creates scenes by name, keeps them for reuse and calls the hooks below.
#include <memory>
#include <string>

#include "game/core/EventListener.h"

namespace engine {
class Transform;
}

namespace game {

class LogicSceneBase : public EventListener {
 public:
  virtual ~LogicSceneBase() = default;

  // Once per creation, right after the scene is first entered.
  virtual void Init() {}
  // At every entry, after Init on the first.
  virtual void Show() {}
  // At every exit.
  virtual void Hide() {}
  // When the scene is left with ExitDestory set, or by DestroyAllScene.
  virtual void Destroy() {}
  // The node the scene's 3D stage hangs from, if it has one.
  virtual engine::Transform* GetSceneRoot() { return nullptr; }

  // The name the manager created and stored the scene under (its class name).
  std::string sceneName;
  // The scene that was current when this one was entered; where ExitCurScene goes back to.
  std::shared_ptr<LogicSceneBase> prevScene;
  // A scene entered from one with this flag does not remember it as its prevScene.
  bool isEndScene = false;
  // Leaving the scene destroys and forgets it; scenes that survive their exits clear it in Init.
  bool ExitDestory = true;
};

}  // namespace game
