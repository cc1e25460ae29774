#pragma once
// A list of subscribers invoked together, for the "append your handler" hooks of game objects
// (`onLevelCompleted`, `onCarDead`...). A subscriber may add or clear subscribers while it runs;
// those changes count from the next Invoke. The list is copy-on-write: Invoke holds a reference to
// the current list, and only a change made while someone holds it copies it, so hooks that fire
// every frame with an unchanged list never touch the heap.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Callback {
 public:
  using Fn = std::function<void(Args...)>;

  void Add(Fn fn) {
    if (!fn) return;
    Writable().push_back(std::move(fn));
  }
  Callback& operator+=(Fn fn) {
    Add(std::move(fn));
    return *this;
  }
  void Clear() {
    // A running Invoke keeps the old list alive through its own reference.
    if (fns_ && fns_.use_count() == 1)
      fns_->clear();
    else
      fns_.reset();
  }
  bool empty() const { return !fns_ || fns_->empty(); }
  explicit operator bool() const { return !empty(); }
  size_t size() const { return fns_ ? fns_->size() : 0; }

  void Invoke(Args... args) const {
    if (!fns_) return;
    const std::shared_ptr<std::vector<Fn>> running = fns_;
    for (const Fn& fn : *running) fn(args...);
  }

 private:
  // The list to change in place: shared with a running Invoke or a copy of this Callback, it is
  // copied first.
  std::vector<Fn>& Writable() {
    if (!fns_)
      fns_ = std::make_shared<std::vector<Fn>>();
    else if (fns_.use_count() > 1)
      fns_ = std::make_shared<std::vector<Fn>>(*fns_);
    return *fns_;
  }

  std::shared_ptr<std::vector<Fn>> fns_;
};

}  // namespace game
