/*
 * Loading reuses the World's one Scene object and renames it last, so hooks run during the
 * destruction still see the old name.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/detail/World.h"

namespace engine {

Scene& Scene::Active() { return detail::World::Get().scene; }

void Scene::LoadNewScene(std::string name) {
  auto& w = detail::World::Get();
  for (GameObject* root : w.scene.GetRootGameObjects())
    if (!root->isPersistent()) w.DestroyObjectNow(*root);
  w.scene.name_ = std::move(name);
  w.FreeZombiesIfIdle();
}

}  // namespace engine
