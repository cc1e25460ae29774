/*
 * Maps type names to two function pointers, one that adds a component to an object and one that
 * tests a component's type. All calls share one table, and a type must be registered before its
 * name can be used.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>

#include "platform/core/Log.h"

namespace engine {

namespace {
struct Entry {
  ComponentRegistry::Factory factory;
  ComponentRegistry::TypeCheck check;
};
// The transparent comparator std::less<> lets find take a string_view without building a
// std::string.
std::map<std::string, Entry, std::less<>>& Table() {
  // Never deleted, so the table can still be used from static destructors at exit.
  static auto* table = new std::map<std::string, Entry, std::less<>>();
  return *table;
}
}  // namespace

void ComponentRegistry::Register(std::string_view name, Factory factory, TypeCheck check) {
  if (!factory || !check || name.empty()) {
    Log::Error("ComponentRegistry: a registration needs a name, a factory and a type check");
    return;
  }
  auto& t = Table();
  auto it = t.find(name);
  if (it != t.end()) {
    Log::Infof("ComponentRegistry: \"{}\" registered again; the new type replaces the old", name);
    // Components already added stay as they are, but later type checks by this name use the new
    // check.
    it->second = {factory, check};
    return;
  }
  t.emplace(std::string(name), Entry{factory, check});
}

bool ComponentRegistry::IsRegistered(std::string_view name) { return Table().find(name) != Table().end(); }

Component* ComponentRegistry::Add(GameObject& go, std::string_view name) {
  auto it = Table().find(name);
  if (it == Table().end()) {
    Log::Errorf("Unknown component type \"{}\" (on \"{}\")", name, go.name());
    return nullptr;
  }
  return it->second.factory(go);
}

bool ComponentRegistry::IsType(const Component& c, std::string_view name) {
  auto it = Table().find(name);
  return it != Table().end() && it->second.check(c);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, entry] : Table()) out.push_back(name);
  return out;
}

void ComponentRegistry::Unregister(std::string_view name) {
  auto it = Table().find(name);
  // Erases by iterator because std::map gained erase by a transparent key only in C++23.
  if (it != Table().end()) Table().erase(it);
}

}  // namespace engine
