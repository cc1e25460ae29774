#pragma once
// Events of UI objects. Touch events travel in two phases: capture (root down to the target) and
// bubble (target up to the root); any listener may stop the rest of the trip.
#include <functional>
#include <vector>

#include "platform/core/Vector2.h"

namespace engine::ui {

class UIObject;

enum class EventType {
  TouchBegin,
  TouchMove,
  TouchEnd,
  Click,
  AddedToStage,
  RemovedFromStage,
  SizeChanged,
  PositionChanged,
  Changed,    // controllers, combo boxes
  ClickItem,  // lists: `item` names the clicked item
  Scroll,     // lists: the scroll position changed
  Disposed,
  Count
};

class EventContext {
 public:
  EventType type = EventType::Click;
  UIObject* initiator = nullptr;  // the object the event happened on (the touch target)
  UIObject* sender = nullptr;     // the object whose listener runs now
  UIObject* item = nullptr;       // ClickItem: the list item
  Vector2 position;               // UI coordinates of the touch (stage space)
  int touchId = 0;
  bool capturePhase = false;

  void StopPropagation() { stopped_ = true; }
  bool isPropagationStopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

// An ordered list of callbacks. Add returns an id for Remove; listeners added or removed while the
// list is being called take effect on the next call.
class UIEventList {
 public:
  using Callback = std::function<void(EventContext&)>;
  using SimpleCallback = std::function<void()>;

  int Add(Callback callback);
  int Add(SimpleCallback callback);
  bool Remove(int id);
  void Clear();
  int count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  void Call(EventContext& context);
  // Calls with a context of this type and sender only (for events without a touch).
  void Call(EventType type, UIObject* sender);

 private:
  struct Entry {
    int id;
    Callback callback;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace engine::ui
