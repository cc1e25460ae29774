#pragma once
// A handler of the event bus: a callable plus an identity. The identity is the object the handler runs
// on and the method it calls, so a handler rebuilt from the same object and method (the usual
// AddListener(id, this, &X::OnFoo) ... RemoveListener(id, this, &X::OnFoo) pairing) is equal to the
// registered one although the two callables are separate objects.
#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "game/core/EventListener.h"

namespace game {

class HandlerId {
 public:
  HandlerId() = default;

  // `method` of the class that declares it, called on `target`. The target is converted to that class
  // first, so a derived-class pointer and a base-class pointer to one object give one identity.
  template <class Target, class Method>
  requires std::is_member_function_pointer_v<Method>
  static HandlerId Member(const Target* target, Method method) {
    using Class = typename MemberClass<Method>::type;
    HandlerId id;
    id.target_ = static_cast<const void*>(static_cast<const Class*>(target));
    id.Store(method);
    return id;
  }

  // A free function or static method: no target.
  template <class Fn>
  requires std::is_function_v<Fn>
  static HandlerId Function(Fn* fn) {
    HandlerId id;
    id.Store(fn);
    return id;
  }

  // For lambdas and other callables: the caller names the "method" with a tag of its own choosing.
  static HandlerId Tagged(const void* target, std::uintptr_t tag) {
    HandlerId id;
    id.target_ = target;
    id.Store(tag);
    return id;
  }

  bool empty() const { return type_ == nullptr; }
  const void* target() const { return target_; }

  friend bool operator==(const HandlerId& a, const HandlerId& b) {
    if (a.target_ != b.target_) return false;
    if (a.type_ == nullptr || b.type_ == nullptr) return a.type_ == b.type_;
    return *a.type_ == *b.type_ && a.equal_(a.method_, b.method_);
  }

 private:
  // Big enough for a member-function pointer under every mainstream ABI.
  using Bytes = std::array<unsigned char, 32>;

  template <class M>
  struct MemberClass;
  template <class C, class F>
  struct MemberClass<F C::*> {
    using type = C;
  };

  template <class M>
  void Store(M method) {
    static_assert(sizeof(M) <= sizeof(Bytes) && std::is_trivially_copyable_v<M>);
    std::memcpy(method_.data(), &method, sizeof(M));
    type_ = &typeid(M);
    equal_ = &EqualAs<M>;
  }

  // Member pointers are compared as their own type, never bytewise: their representation may hold
  // padding or several encodings of one value.
  template <class M>
  static bool EqualAs(const Bytes& a, const Bytes& b) {
    M x;
    M y;
    std::memcpy(&x, a.data(), sizeof(M));
    std::memcpy(&y, b.data(), sizeof(M));
    return x == y;
  }

  const void* target_ = nullptr;
  const std::type_info* type_ = nullptr;
  bool (*equal_)(const Bytes&, const Bytes&) = nullptr;
  Bytes method_{};
};

template <class Sig>
class EventHandler;

template <class... Args>
class EventHandler<void(Args...)> {
 public:
  using Function = std::function<void(Args...)>;

  EventHandler() = default;
  EventHandler(HandlerId id, Function fn) : id_(std::move(id)), fn_(std::move(fn)) {}

  // A member function of `target`. When the target is an EventListener the handler is skipped once
  // the listener stopped; any other target must outlive its registration.
  template <class Target, class Method>
  requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, Target*, Args...>
  EventHandler(Target* target, Method method)
      : id_(HandlerId::Member(target, method)),
        fn_([target, method](Args... args) { std::invoke(method, target, args...); }) {
    if constexpr (std::is_base_of_v<EventListener, Target>) {
      if (target) alive_ = static_cast<const EventListener*>(target)->LivenessToken();
    }
  }

  // A free function or static method.
  EventHandler(void (*fn)(Args...)) : id_(HandlerId::Function(fn)), fn_(fn) {}  // NOLINT: implicit

  const HandlerId& id() const { return id_; }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  // False once the object the handler runs on has stopped listening (been destroyed).
  bool alive() const { return !alive_ || *alive_; }
  void operator()(Args... args) const { fn_(args...); }

  // Equal handlers are the same method on the same object, whatever their callables.
  friend bool operator==(const EventHandler& a, const EventHandler& b) { return a.id_ == b.id_; }

 private:
  HandlerId id_;
  Function fn_;
  std::shared_ptr<const bool> alive_;  // the target's liveness; null when it has none
};

// Handler receiving the event id and the event's parameter (empty when the event carries none).
using EventAction = EventHandler<void(int, const std::any&)>;
// Handler without arguments.
using EventNoParaAction = EventHandler<void()>;

}  // namespace game
