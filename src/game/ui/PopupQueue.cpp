/*
 * Keeps waiting windows in one sorted vector: Add drops, merges or appends a request and re-sorts,
 * PopFront takes the first entry.
 */
#include "game/ui/PopupQueue.h"

#include <algorithm>

namespace game {

bool PopupQueue::Add(PopupWindowInfo info, const IsWindowOpen& isOpen) {
  if (isOpen && isOpen(info.winName)) return false;
  bool merged = false;
  for (PopupWindowInfo& entry : entries_) {
    if (entry.winName == info.winName && entry.msgId == info.msgId) {
      // The queued entry keeps its own priority: a request at 50 merged into an entry at 100 stays
      // at 100.
      entry.para = info.para;
      merged = true;
    }
  }
  if (!merged) entries_.push_back(std::move(info));
  // Stable, so windows of equal priority open in the order they were asked for.
  std::stable_sort(entries_.begin(), entries_.end(), [](const PopupWindowInfo& a, const PopupWindowInfo& b) {
    return a.priority < b.priority;
  });
  return true;
}

std::optional<PopupWindowInfo> PopupQueue::PopFront() {
  if (entries_.empty()) return std::nullopt;
  PopupWindowInfo front = std::move(entries_.front());
  entries_.erase(entries_.begin());
  return front;
}

}  // namespace game
