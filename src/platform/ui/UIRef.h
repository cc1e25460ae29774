#pragma once
// A weak reference to a UI object: reads null once the object is disposed or freed. Use it for
// anything kept across frames; a raw pointer from GetChild is only good for the current call.
#include <memory>
#include <type_traits>

namespace engine::ui {

class UIObject;
bool IsDisposedObject(const UIObject* object);

template <class T>
class UIRef {
 public:
  UIRef() = default;
  UIRef(std::nullptr_t) {}  // NOLINT: implicit
  UIRef(T* object) {        // NOLINT: implicit on purpose, `UIRef<UIButton> b = GetChildAs<UIButton>("ok");`
    if (object) {
      ref_ = object->weak_from_this();
      raw_ = object;
    }
  }
  UIRef(const std::shared_ptr<T>& object) : UIRef(object.get()) {}  // NOLINT: implicit
  template <class U>
  requires std::is_convertible_v<U*, T*> UIRef(const UIRef<U>& other)  // NOLINT: implicit
      : ref_(other.ref_), raw_(other.raw_) {}

  T* Get() const {
    if (!raw_ || ref_.expired() || IsDisposedObject(raw_)) return nullptr;
    return raw_;
  }
  std::shared_ptr<T> Lock() const {
    auto strong = ref_.lock();
    if (!strong || IsDisposedObject(raw_)) return nullptr;
    return std::shared_ptr<T>(strong, raw_);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() {
    ref_.reset();
    raw_ = nullptr;
  }
  template <class U>
  bool operator==(const UIRef<U>& o) const {
    return static_cast<const void*>(raw_) == static_cast<const void*>(o.raw_) && !ref_.owner_before(o.ref_) &&
           !o.ref_.owner_before(ref_);
  }

 private:
  template <class U>
  friend class UIRef;
  std::weak_ptr<UIObject> ref_;
  T* raw_ = nullptr;
};

}  // namespace engine::ui
