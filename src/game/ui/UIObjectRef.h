#pragma once
// A weak reference to an object of the UI toolkit, for code that must remember UI objects without
// keeping them alive (the ad buttons whose icon follows video availability, creation hooks). It
// reads as gone once the toolkit has disposed of the object. Equal references name the same object.
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace game {

class UIObjectRef {
 public:
  UIObjectRef() = default;
  template <class T>
  UIObjectRef(const std::shared_ptr<T>& object)  // NOLINT: implicit, the toolkit hands out shared objects
      : ref_(std::static_pointer_cast<const void>(std::const_pointer_cast<const T>(object))),
        type_(object ? std::type_index(typeid(T)) : std::type_index(typeid(void))) {}

  bool IsAlive() const { return !ref_.expired(); }
  explicit operator bool() const { return IsAlive(); }

  // The object as the type it was stored as; null when it is gone or stored as another type.
  template <class T>
  std::shared_ptr<T> Lock() const {
    if (type_ != std::type_index(typeid(T))) return nullptr;
    return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(ref_.lock()));
  }

  friend bool operator==(const UIObjectRef& a, const UIObjectRef& b) {
    return !a.ref_.owner_before(b.ref_) && !b.ref_.owner_before(a.ref_);
  }

 private:
  std::weak_ptr<const void> ref_;
  std::type_index type_ = std::type_index(typeid(void));
};

}  // namespace game
