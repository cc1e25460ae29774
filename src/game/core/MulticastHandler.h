#pragma once
// An ordered list of handlers with identity: adding appends, removing takes out the last equal
// handler (same object and method). It starts with one handler that does nothing.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "game/core/EventHandler.h"

namespace game {

template <class... Args>
class MulticastHandler {
 public:
  using Handler = EventHandler<void(Args...)>;

  MulticastHandler() {
    handlers_.emplace_back(HandlerId::Tagged(this, 0), [](Args...) {});
  }

  void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
  void Remove(const Handler& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == handler) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  // Runs the list as it was when the call began.
  void Invoke(Args... args) const {
    std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) h(args...);
  }
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace game
