#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"

namespace engine {

Camera* Camera::main() {
  for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera")) {
    if (!go->activeInHierarchy()) continue;
    for (Camera* cam : go->GetComponents<Camera>())
      if (cam->enabled()) return cam;
  }
  return nullptr;
}

void Camera::Render() {
  GameObject* go = gameObject();
  if (!go) return;
  for (Component* c : go->GetComponents<Component>()) c->OnPreRender();
  for (Component* c : go->GetComponents<Component>()) c->OnPostRender();
}

}  // namespace engine
