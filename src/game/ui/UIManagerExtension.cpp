#include "game/ui/UIManagerExtension.h"

#include "game/ui/UIManager.h"

namespace game {

void UIManagerExtension::RegisterPopup(UIManager& uimgr, std::string winName, int priority, int msgId,
                                       std::any para) {
  PopupWindowInfo info;
  info.winName = std::move(winName);
  info.para = std::move(para);
  info.msgId = msgId;
  info.priority = priority;
  uimgr.homePopups.Add(std::move(info), [&uimgr](std::string_view name) { return uimgr.IsWindowOpen(name); });
}

}  // namespace game
