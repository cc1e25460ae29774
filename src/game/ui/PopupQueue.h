#pragma once
// The home screen's queue of self-opening windows, kept sorted by priority (lower first; equal
// priorities keep their arrival order). A request for a window that is already open is dropped;
// a request for a window and message that are already queued only replaces the queued payload.
// Opening the windows one by one is the home screen's business: it takes them with PopFront.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "game/ui/PopupWindowInfo.h"

namespace game {

class PopupQueue {
 public:
  using IsWindowOpen = std::function<bool(std::string_view winName)>;

  // Returns whether the request was kept (queued or merged into a queued entry).
  bool Add(PopupWindowInfo info, const IsWindowOpen& isOpen);

  std::optional<PopupWindowInfo> PopFront();
  const std::vector<PopupWindowInfo>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

 private:
  std::vector<PopupWindowInfo> entries_;
};

}  // namespace game
