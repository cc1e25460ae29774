#pragma once
// Who a tween belongs to. Tweens die with their owner (no callback runs once it is gone) and can
// be paused, resumed or killed together through it. A node (Transform) stands for its game object,
// so the tweens of a node and the delayed calls of its object are one group; any other component
// owns its tweens itself. No owner means the tween lives until it ends or is killed.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace engine {

class TweenOwner {
 public:
  using AliveProbe = bool (*)(uint64_t key);

  TweenOwner() = default;
  TweenOwner(std::nullptr_t) {}                            // NOLINT: implicit
  TweenOwner(const Object* object) { SetObject(object); }  // NOLINT: implicit, pass `gameObject()`
  template <class T>
  requires std::is_base_of_v<Object, T> TweenOwner(const Handle<T>& handle) {  // NOLINT: implicit
    SetObject(handle.Get());
    if (!key_ && handle.generation() != 0) {
      // Already dead: keep a key that never resolves, so the tween dies on its first step.
      key_ = handle.id();
      alive_ = &ObjectAlive;
    }
  }

  // An owner outside the scene (a UI object, a service): `key` names it, `alive` says whether it
  // still exists. Owners are equal when key and probe are.
  static TweenOwner Custom(uint64_t key, AliveProbe alive) {
    TweenOwner o;
    o.key_ = key;
    o.alive_ = alive;
    return o;
  }

  bool empty() const { return alive_ == nullptr && key_ == 0; }
  // An empty owner never dies.
  bool IsAlive() const { return alive_ == nullptr || alive_(key_); }
  uint64_t key() const { return key_; }

  bool operator==(const TweenOwner& o) const { return key_ == o.key_ && alive_ == o.alive_; }

 private:
  static bool ObjectAlive(uint64_t key) {
    return detail::ResolveObject(static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32)) != nullptr;
  }
  void SetObject(const Object* object) {
    if (!object) return;
    if (auto* node = dynamic_cast<const Transform*>(object); node && node->gameObject()) {
      object = node->gameObject();
    }
    key_ = (static_cast<uint64_t>(object->handleGeneration()) << 32) | object->handleSlot();
    alive_ = &ObjectAlive;
  }

  uint64_t key_ = 0;
  AliveProbe alive_ = nullptr;
};

}  // namespace engine
