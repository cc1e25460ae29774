#pragma once
// The loaded scene: the root objects, in order. One scene is loaded at a time.
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class GameObject;

class Scene {
 public:
  static Scene& Active();
  // Destroys every root object not marked with DontDestroyOnLoad (hooks run at once, like
  // DestroyImmediate) and renames the scene.
  static void LoadNewScene(std::string name = "Scene");

  const std::string& name() const { return name_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  // A copy: safe to destroy or reparent while walking it.
  std::vector<GameObject*> GetRootGameObjects() const { return roots_; }

 private:
  friend class detail::World;
  std::string name_ = "Scene";
  std::vector<GameObject*> roots_;
};

}  // namespace engine
