#pragma once
// Weak, generational reference to a scene object or component. Store these, not raw pointers,
// across frames: Get() returns nullptr once the target is destroyed, and never resolves to a later
// object that reuses its slot or memory.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT: implicit on purpose, `Handle<Car> h = car;`
    if (target) {
      const Object* o = target;
      slot_ = o->handleSlot();
      generation_ = o->handleGeneration();
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
      : slot_(other.slot_), generation_(other.generation_) {}  // NOLINT

  T* Get() const {
    Object* o = detail::ResolveObject(slot_, generation_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { slot_ = 0, generation_ = 0; }

  // Checked downcast: a null handle when the target is not a U (or is gone).
  template <class U>
  Handle<U> As() const {
    return Handle<U>(dynamic_cast<U*>(Get()));
  }

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  // Identity of the target, stable after its death.
  uint64_t id() const { return (static_cast<uint64_t>(generation_) << 32) | slot_; }

  template <class U>
  bool operator==(const Handle<U>& o) const {
    return slot_ == o.slot() && generation_ == o.generation();
  }
  // `h == nullptr` reads true for a destroyed target, as engines compare dead objects with null.
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Handle;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 never matches a live slot
};

template <class T>
bool IsAlive(const Handle<T>& h) {
  return h.IsAlive();
}

template <class T>
Handle<T> MakeHandle(T* target) {
  return Handle<T>(target);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
  size_t operator()(const engine::Handle<T>& h) const noexcept { return std::hash<uint64_t>{}(h.id()); }
};
