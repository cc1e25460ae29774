#pragma once
// Component types by name, so that content (prefabs, levels) can name them. Registration is
// explicit (a subsystem's RegisterComponents() function), never by static initialisers, which a
// static library may drop.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class ComponentRegistry {
 public:
  // Adds a new component of the type to `go` and returns it (null when refused).
  using Factory = Component* (*)(GameObject& go);
  // Whether `c` is of the type (or derives from it).
  using TypeCheck = bool (*)(const Component& c);

  // A second registration of a name replaces the first (logged).
  static void Register(std::string_view name, Factory factory, TypeCheck check);
  template <class T>
  static void Register(std::string_view name) {
    Register(
        name, [](GameObject& go) -> Component* { return go.template AddComponent<T>(); },
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
  }
  static bool IsRegistered(std::string_view name);
  // Null and an error line when the name is unknown.
  static Component* Add(GameObject& go, std::string_view name);
  // False for unknown names.
  static bool IsType(const Component& c, std::string_view name);
  // Registered names, sorted.
  static std::vector<std::string> Names();
  static void Unregister(std::string_view name);
};

}  // namespace engine
