#pragma once
// Base of every object whose methods listen on the event bus. It gives the handlers a way to tell
// that their object is gone: a dispatch runs the handler list as it was when the dispatch began, so
// a handler may still be on that list after another handler destroyed its object. Handlers of a
// listener that has stopped are skipped. Stopping happens in the destructor, and earlier where an
// object is taken down before its memory goes (a disposed window, a destroyed component).
#include <memory>

namespace game {

class EventListener {
 public:
  // Shared with the handlers registered so far; false once the listener stopped.
  std::shared_ptr<const bool> LivenessToken() const {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
  }

 protected:
  EventListener() = default;
  // A copy listens on its own: it shares nothing with the handlers of the original.
  EventListener(const EventListener&) {}
  EventListener& operator=(const EventListener&) { return *this; }
  ~EventListener() { StopListening(); }

  // None of the handlers registered so far runs again, not even in a dispatch already under way.
  // Handlers registered later run as usual.
  void StopListening() {
    if (alive_) *alive_ = false;
    alive_.reset();
  }

 private:
  mutable std::shared_ptr<bool> alive_;
};

}  // namespace game
