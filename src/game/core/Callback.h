#pragma once
// A list of subscribers invoked together, for the "append your handler" hooks of game objects
// (`onLevelCompleted`, `onCarDead`...). Invoke walks a copy, so a subscriber may add or clear
// subscribers while it runs; those changes count from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Callback {
 public:
  using Fn = std::function<void(Args...)>;

  void Add(Fn fn) {
    if (fn) fns_.push_back(std::move(fn));
  }
  Callback& operator+=(Fn fn) {
    Add(std::move(fn));
    return *this;
  }
  void Clear() { fns_.clear(); }
  bool empty() const { return fns_.empty(); }
  explicit operator bool() const { return !fns_.empty(); }
  size_t size() const { return fns_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Fn> snapshot = fns_;
    for (const Fn& fn : snapshot) fn(args...);
  }

 private:
  std::vector<Fn> fns_;
};

}  // namespace game
