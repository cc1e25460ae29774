#pragma once
// A window that should open by itself on the home screen: its name, the message it is opened with
// (0: opened without a message) and that message's payload, and its place in the queue.
#include <any>
#include <string>

namespace game {

struct PopupWindowInfo {
  static constexpr int kDefaultPriority = 100;

  std::string winName;
  std::any para;
  int msgId = 0;
  int priority = kDefaultPriority;  // lower opens first
};

}  // namespace game
