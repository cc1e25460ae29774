/*
 * Implements the parts of a game object that need the world, the type registry or the transform
 * tree. Creation, activation and attaching go through World, while parent and child steps go
 * through the Transform. The static searches walk the world's roots depth first and skip inactive
 * branches. Change counters tell callers when lists or layers they have kept are out of date.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/detail/World.h"

namespace engine {

using detail::World;

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
// Drops the kept lookup answers before the components they point to are destroyed with the
// members.
GameObject::~GameObject() { lookup_ = {}; }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Get().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  if (destroying_) return;
  activeSelf_ = value;
  // The flag is stored before this call, so code run from it reads the new value.
  World::Get().RefreshActive(*this);
  World::Get().FreeZombiesIfIdle();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Errorf("Layer {} of \"{}\" is out of range 0..31; kept {}", layer, name_, layer_);
    return;
  }
  // Setting the same layer again is not counted, which spares the caches that watch
  // layerChanges().
  if (layer_ != layer) ++layerChanges_;
  layer_ = layer;
}

bool GameObject::AttachComponent(std::unique_ptr<Component> component) {
  bool ok = World::Get().Attach(*this, std::move(component));
  World::Get().FreeZombiesIfIdle();
  return ok;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  return ComponentRegistry::Add(*this, typeName);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  if (!ComponentRegistry::IsRegistered(typeName)) return nullptr;
  for (const auto& c : components_)
    if (ComponentRegistry::IsType(*c, typeName)) return c.get();
  return nullptr;
}

Component* GameObject::GetComponentAt(int index) const {
  if (index < 0 || index >= componentCount()) return nullptr;
  return components_[static_cast<size_t>(index)].get();
}

int GameObject::childObjectCount() const { return transform_->childCount(); }
GameObject* GameObject::childObject(int index) const {
  // The index is not checked; callers must stay below childObjectCount().
  return transform_->children_[static_cast<size_t>(index)]->gameObject();
}
GameObject* GameObject::parentObject() const {
  return transform_->parent_ ? transform_->parent_->gameObject() : nullptr;
}

void GameObject::NoteStructureChange(GameObject* at) {
  ++structureChanges_;
  // Every ancestor's subtree contains the change, so the walk goes up to the root; siblings keep
  // their counts. With a null `at` only the scene-wide count rises.
  for (GameObject* g = at; g; g = g->parentObject()) ++g->subtreeChanges_;
}

namespace {

GameObject* FindByName(GameObject& g, std::string_view name) {
  if (!g.activeInHierarchy()) return nullptr;
  if (g.name() == name) return &g;
  for (Transform* child : g.transform()->children())
    if (GameObject* hit = FindByName(*child->gameObject(), name)) return hit;
  return nullptr;
}

// Looks for an object named `first` from which `rest` can be followed. A name match whose path
// fails does not end the search: unless `rootsOnly` is set, the children are tried with the whole
// path again.
GameObject* FindByPath(GameObject& g, std::string_view first, std::string_view rest, bool rootsOnly) {
  if (!g.activeInHierarchy()) return nullptr;
  if (g.name() == first) {
    Transform* t = rest.empty() ? g.transform() : g.transform()->Find(rest);
    // The object at the end of the path must be active too, not just the one it starts from.
    if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
  }
  if (rootsOnly) return nullptr;
  for (Transform* child : g.transform()->children())
    if (GameObject* hit = FindByPath(*child->gameObject(), first, rest, false)) return hit;
  return nullptr;
}

// Calls `fn` on a parent before its children. It cannot be stopped early.
template <class Fn>
void ForEachActive(GameObject& g, Fn&& fn) {
  if (!g.activeInHierarchy()) return;
  fn(g);
  for (Transform* child : g.transform()->children()) ForEachActive(*child->gameObject(), fn);
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  const bool anchored = !name.empty() && name.front() == '/';
  if (anchored) name.remove_prefix(1);
  // "/Root/Child" has lost its leading slash by now and splits into "Root" and "Child". "/Root"
  // has no slash left, so its rest is empty and the root itself is the hit.
  const size_t slash = name.find('/');
  for (GameObject* root : World::Get().roots()) {
    GameObject* hit =
        slash == std::string_view::npos && !anchored
            ? FindByName(*root, name)
            : FindByPath(*root, name.substr(0, slash),
                         slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1),
                         anchored);
    if (hit) return hit;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  for (GameObject* root : World::Get().roots()) {
    ForEachActive(*root, [&](GameObject& g) {
      // The walk continues after a hit, so the `found` test keeps the first match from being
      // overwritten by a later one.
      if (!found && g.CompareTag(tag)) found = &g;
    });
    if (found) break;
  }
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* root : World::Get().roots())
    ForEachActive(*root, [&](GameObject& g) {
      if (g.CompareTag(tag)) out.push_back(&g);
    });
  return out;
}

}  // namespace engine
