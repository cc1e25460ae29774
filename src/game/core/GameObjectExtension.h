#pragma once
// Shortcuts on scene objects: component lookups that log what is missing, interface lookups,
// children, layers and colours. Lookups on a null object return none.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/core/TypeName.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"

namespace engine {
class Collision;
}

namespace game {

class GameObjectExtension {
 public:
  using GameObject = engine::GameObject;
  using Component = engine::Component;

  // Missing (null) or destroyed. A raw pointer can only be asked while its memory is still owned, as
  // within the frame it was destroyed in; a handle can be asked at any time.
  static bool IsNull(const engine::Object* o) { return o == nullptr || !o->isAlive(); }
  template <class T>
  static bool IsNull(const engine::Handle<T>& h) {
    return !h;
  }

  // The object's component of type T; logs "<name>can not find component : <type>" when it has none.
  template <class T>
  static T* GetComponent(GameObject* go) {
    if (go == nullptr) return nullptr;
    T* c = go->GetComponent<T>();
    if (c == nullptr) engine::Log::Error(go->name() + "can not find component : " + TypeNameOf<T>());
    return c;
  }

  template <class T>
  static T* GetOrAddComponent(GameObject* go) {
    if (go == nullptr) return nullptr;
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
  }
  // By registered component type name; null when the name is not registered.
  static Component* GetOrAddComponent(GameObject* go, std::string_view type);

  // The component whose registered type name is `type`, or null.
  static Component* GetComponentByName(GameObject* go, std::string_view type);
  // The component of type name `type` on the first direct child (in child order) that has one.
  static Component* GetComponentInChildByName(GameObject* go, std::string_view type);

  // For an interface (abstract) type T: the first component implementing it. Any other T logs
  // "<type>: is not an actual interface!" and returns null.
  template <class T>
  static T* GetInterface(GameObject* inObj) {
    if constexpr (!std::is_abstract_v<T>) {
      LogNotInterface(TypeNameOf<T>());
      return nullptr;
    } else {
      return inObj != nullptr ? inObj->GetComponent<T>() : nullptr;
    }
  }
  template <class T>
  static std::vector<T*> GetInterfaces(GameObject* inObj) {
    if constexpr (!std::is_abstract_v<T>) {
      LogNotInterface(TypeNameOf<T>());
      return {};
    } else {
      return inObj != nullptr ? inObj->GetComponents<T>() : std::vector<T*>{};
    }
  }

  // The objects of the direct children, in order.
  static std::vector<GameObject*> GetChilds(GameObject* obj);

  // Sets the material colour of every renderer on the object and its descendants, inactive ones
  // included. Scene objects carry no renderers yet, so until the render layer installs how one
  // object's renderers are coloured (SetRendererColorHook) this walks the subtree and changes
  // nothing.
  static void SetChildColor(GameObject* obj, const engine::Color& color);
  using RendererColorHook = void (*)(GameObject& obj, const engine::Color& color);
  static void SetRendererColorHook(RendererColorHook hook);

  // Destroys (at the end of the frame) the object's component of type T, if it has one.
  template <class T>
  static void RemoveComponent(GameObject* obj) {
    if (obj == nullptr) return;
    if (T* c = obj->GetComponent<T>()) engine::Destroy(c);
  }

  // The object that moved into a contact: the object of the touching collider's rigid body, or the
  // collider's own object when it has none. A car's colliders sit on child objects of the car, which
  // moves them as one body, so this is where the car is found. Null when the contact has no object.
  static GameObject* BodyObjectOf(const engine::Collision& collision);

  // Puts the object (and with isCycle every descendant, inactive ones included) on the named physics
  // layer. An unknown name is logged and changes nothing.
  static void SetLayer(GameObject* obj, std::string_view layerName, bool isCycle);

 private:
  static void LogNotInterface(const std::string& typeName);
};

}  // namespace game
