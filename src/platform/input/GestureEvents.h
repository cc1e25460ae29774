#pragma once
// Reports of the gesture recognisers, and the small multicast they are delivered through.
// Positions are screen pixels, origin bottom left.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Vector2.h"

namespace engine {

enum class GestureState { Started, Updated, Ended };

struct DragEvent {
  GestureState state = GestureState::Started;
  Vector2 position;  // where the finger is now
  Vector2 delta;     // since the last report (Started: since the finger went down)
  int fingerId = 0;
};

struct PinchEvent {
  GestureState state = GestureState::Started;
  float gap = 0.0f;    // pixels between the two fingers
  float delta = 0.0f;  // change of the gap since the last report
};

struct TapEvent {
  Vector2 position;
  int fingerId = 0;
};

struct LongPressEvent {
  GestureState state = GestureState::Started;
  Vector2 position;
  int fingerId = 0;
};

struct SwipeEvent {
  Vector2 position;       // where the finger lifted
  Vector2 move;           // from where it went down
  float velocity = 0.0f;  // average speed of the stroke, pixels per second
  int fingerId = 0;
};

// Subscribers by id. Raising walks a snapshot, so a subscriber may unsubscribe (itself or others)
// while it runs; one unsubscribed during the walk is still called in that walk.
template <class Event>
class GestureSignal {
 public:
  using Listener = std::function<void(const Event&)>;
  int Subscribe(Listener listener) {
    listeners_.emplace_back(++lastId_, std::move(listener));
    return lastId_;
  }
  void Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }
  void Raise(const Event& e) const {
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) entry.second(e);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int lastId_ = 0;
};

}  // namespace engine
