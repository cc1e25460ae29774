/*
 * Keeps callbacks in the order they were added and calls them from a copy, checking each against
 * the live list just before it runs.
 */
#include "platform/ui/UIEvent.h"

#include <algorithm>

namespace engine::ui {

int UIEventList::Add(Callback callback) {
  if (!callback) return 0;
  // Ids start at 1, so the 0 returned for an empty callback matches no entry.
  int id = nextId_++;
  entries_.push_back({id, std::move(callback)});
  return id;
}

int UIEventList::Add(SimpleCallback callback) {
  if (!callback) return 0;
  return Add(Callback([cb = std::move(callback)](EventContext&) { cb(); }));
}

bool UIEventList::Remove(int id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void UIEventList::Clear() { entries_.clear(); }

void UIEventList::Call(EventContext& context) {
  if (entries_.empty()) return;
  // A snapshot: listeners may add or remove listeners (or dispose the sender) while they run.
  std::vector<Entry> snapshot = entries_;
  for (auto& entry : snapshot) {
    // A listener removed earlier in this round is skipped at once, while one added waits for the
    // next call. StopPropagation does not end this loop.
    bool stillListed =
        std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == entry.id; });
    if (!stillListed) continue;
    entry.callback(context);
  }
}

void UIEventList::Call(EventType type, UIObject* sender) {
  EventContext context;
  context.type = type;
  context.sender = sender;
  context.initiator = sender;
  Call(context);
}

}  // namespace engine::ui
