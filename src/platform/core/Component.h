#pragma once
// Behaviour attached to a GameObject. Override the hooks you need; the engine calls them at the
// documented moments of the frame:
//   Awake        once, when added to (or instantiated in) an active object, else on first activation
//   OnEnable     after Awake, and whenever the component becomes enabled and its object active
//   Start        once, before the first FixedUpdate/Update, when active and enabled
//   FixedUpdate  every fixed step; Update every frame; LateUpdate after Update and the schedulers
//   OnDisable    when it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy    once, when it or its object is destroyed
// Inactive objects and disabled components get no FixedUpdate/Update/LateUpdate. The contact and
// camera hooks are raised by the physics and render layers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collision;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // Null only before the component is attached (i.e. inside its constructor).
  GameObject* gameObject() const { return gameObject_; }
  // Its object's Transform (itself, for a Transform).
  Transform* transform() const { return transform_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // The game object's name and tag.
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Forwarded to the game object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}

  virtual void OnPreRender() {}
  virtual void OnPostRender() {}
  virtual void OnAnimatorIK(int layerIndex) {}

  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

  // Whether Start has run.
  bool hasStarted() const { return started_; }

  // Whether the type overrides any of the trigger hooks (trigger) or the collision hooks: the
  // physics layer hands contacts only to those that do. True unless known.
  bool HasContactHooks(bool trigger) const {
    return (hookMask_ & (trigger ? kTriggerHooks : kCollisionHooks)) != 0;
  }

 private:
  friend class detail::World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // gameObject_'s, kept for the many calls that want it
  int listIndex_ = -1;              // place in the engine's update list, -1 when not listed
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  bool queuedForStart_ = false;
  // Which of FixedUpdate, Update and LateUpdate (bits 0..2) the type overrides: the engine walks
  // only those components for each. Then whether it overrides a collision hook or a trigger hook.
  // All of them unless known.
  static constexpr uint8_t kCollisionHooks = 1 << 3;
  static constexpr uint8_t kTriggerHooks = 1 << 4;
  uint8_t hookMask_ = 0b11111;
  int hookIndex_[3] = {-1, -1, -1};  // place in the engine's list of each hook, -1 when not listed
};

}  // namespace engine

// The forwarding templates above need the full GameObject.
#include "platform/core/GameObject.h"
