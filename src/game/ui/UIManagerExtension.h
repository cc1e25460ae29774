#pragma once
// Shortcuts on top of the window manager that screens use again and again.
#include <any>
#include <string>

namespace game {

class UIManager;

class UIManagerExtension {
 public:
  // Queues `winName` to open by itself on the home screen (see PopupQueue for the rules).
  static void RegisterPopup(UIManager& uimgr, std::string winName, int priority, int msgId, std::any para);
};

}  // namespace game
