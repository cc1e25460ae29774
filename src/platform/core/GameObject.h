#pragma once
// A scene object: name, active flag, layer, tag, one Transform and a list of components. Created
// with GameObject::Create and owned by the engine; hold Handle<GameObject> across frames.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace engine {

class Transform;

class GameObject final : public Object {
 public:
  // A new active object at the root of the active scene, or under `parent` with an identity local
  // pose. To build a whole hierarchy before any Awake runs (instantiating a template), deactivate
  // the new root first, build below it, then activate it: Awake/OnEnable then run over the tree.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform* transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs Awake/OnEnable or OnDisable over the subtree whose effective state changes.
  void SetActive(bool value);

  // 0..31; other values are refused and logged.
  int layer() const { return layer_; }
  // Scene-wide count of layer changes, so per-object layer caches can tell when to look again.
  static uint64_t layerChanges() { return layerChanges_; }
  void SetLayer(int layer);
  // "Untagged" unless set.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Scene-wide count of changes to what sits where: a component added or removed, an object created,
  // reparented or destroyed. While it stays the same, a list of the components below an object holds.
  static uint64_t structureChanges() { return structureChanges_; }
  // The same for this object's subtree (itself and everything below it): while it stays the same, a
  // list of the components below this object holds, whatever changes elsewhere.
  uint64_t subtreeChanges() const { return subtreeChanges_; }

  // Marked by DontDestroyOnLoad (set on the root).
  bool isPersistent() const { return persistent_; }
  // Destroy() was called and the object dies at the end of the frame or at its delay.
  bool isDestroyPending() const { return destroyPending_; }

  // Constructs T(args...) on this object; Awake and OnEnable run now when the object is active.
  // Returns null (logged) on an object that is being destroyed.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* p = c.get();
    p->Component::hookMask_ = HookMaskOf<T>();
    return AttachComponent(std::move(c)) ? p : nullptr;
  }
  // By registered type name (ComponentRegistry); null and logged when the name is unknown.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    // Game code asks the same few objects for the same few types every frame; the answer (absent
    // included) is kept until the component list changes.
    const void* key = &kTypeKey<T>;
    for (const LookupEntry& e : lookup_)
      if (e.key == key) return static_cast<T*>(e.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    Remember(key, found);
    return found;
  }
  // By registered type name; null when absent or the name is unknown.
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (T* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // Depth first, this object first. Objects inactive in the hierarchy are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (int i = 0, n = childObjectCount(); i < n; ++i)
      if (T* p = childObject(i)->template GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (int i = 0, n = childObjectCount(); i < n; ++i)
      childObject(i)->template GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->parentObject())
      if (includeInactive || g->activeInHierarchy_)
        if (T* p = g->GetComponent<T>()) return p;
    return nullptr;
  }

  // The Transform is index 0.
  int componentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const;

  // First object active in the hierarchy with that name, roots first, depth first. A name with '/'
  // is a path ("Root/Child", or "/Root/Child" anchored at a root).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class detail::World;
  friend class Transform;
  explicit GameObject(std::string name);
  bool AttachComponent(std::unique_ptr<Component> component);
  int childObjectCount() const;
  GameObject* childObject(int index) const;
  GameObject* parentObject() const;

  template <class T>
  static constexpr char kTypeKey = 0;  // its address names T
  // A hook T does not override resolves to Component's own; one it cannot name (hidden, overloaded)
  // counts as overridden. `name` gives &U::Hook for a type U (SFINAE-friendly).
  template <class T, class Own, class Name>
  static constexpr bool Overrides(Name name) {
    if constexpr (requires { name.template operator()<T>(); })
      return !std::is_same_v<decltype(name.template operator()<T>()), Own>;
    else
      return true;
  }
  template <class T>
  static constexpr uint8_t HookMaskOf() {
    using Hook = void (Component::*)();
    using CollisionHook = void (Component::*)(const Collision&);
    using TriggerHook = void (Component::*)(Collider*);
    uint8_t mask = 0;
    if (Overrides<T, Hook>([]<class U>() -> decltype(&U::FixedUpdate) { return &U::FixedUpdate; })) mask |= 1;
    if (Overrides<T, Hook>([]<class U>() -> decltype(&U::Update) { return &U::Update; })) mask |= 2;
    if (Overrides<T, Hook>([]<class U>() -> decltype(&U::LateUpdate) { return &U::LateUpdate; })) mask |= 4;
    if (Overrides<T, CollisionHook>(
            []<class U>() -> decltype(&U::OnCollisionEnter) { return &U::OnCollisionEnter; }) ||
        Overrides<T, CollisionHook>(
            []<class U>() -> decltype(&U::OnCollisionStay) { return &U::OnCollisionStay; }) ||
        Overrides<T, CollisionHook>(
            []<class U>() -> decltype(&U::OnCollisionExit) { return &U::OnCollisionExit; }))
      mask |= Component::kCollisionHooks;
    if (Overrides<T, TriggerHook>(
            []<class U>() -> decltype(&U::OnTriggerEnter) { return &U::OnTriggerEnter; }) ||
        Overrides<T, TriggerHook>(
            []<class U>() -> decltype(&U::OnTriggerStay) { return &U::OnTriggerStay; }) ||
        Overrides<T, TriggerHook>([]<class U>() -> decltype(&U::OnTriggerExit) { return &U::OnTriggerExit; }))
      mask |= Component::kTriggerHooks;
    return mask;
  }
  template <class T>
  void Remember(const void* key, T* found) const {
    lookup_[lookupNext_] = {key, const_cast<std::remove_const_t<T>*>(found)};
    lookupNext_ = static_cast<uint8_t>((lookupNext_ + 1) % kLookupSlots);
  }
  // The component list changed: every kept answer may be wrong.
  void ComponentsChanged() {
    lookup_ = {};
    NoteStructureChange(this);
  }
  // What sits where changed at `at` (null: among the roots): counted scene-wide and for `at` and
  // its ancestors.
  static void NoteStructureChange(GameObject* at);

  struct LookupEntry {
    const void* key = nullptr;
    void* found = nullptr;
  };
  static constexpr int kLookupSlots = 4;
  mutable std::array<LookupEntry, kLookupSlots> lookup_{};
  mutable uint8_t lookupNext_ = 0;
  inline static uint64_t structureChanges_ = 0;
  uint64_t subtreeChanges_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  inline static uint64_t layerChanges_ = 0;
  int storeIndex_ = -1;  // place in the engine's object store
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyPending_ = false;
  bool destroying_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->template GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_ ? gameObject_->template GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->template GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->template GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_ ? gameObject_->template GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine

#include "platform/core/Transform.h"
