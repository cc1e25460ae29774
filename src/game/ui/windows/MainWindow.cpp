/*
 * Queues a popup description for the window manager; a message with another id, or a payload of
 * another type, is dropped without effect.
 */
#include "game/ui/windows/MainWindow.h"

#include "game/ui/PopupWindowInfo.h"
#include "game/ui/UIManager.h"

namespace game {

void MainWindow::HandleMessage(int msgId, const std::any& para) {
  if (msgId != kMsgRegisterPopup) return;
  const auto* info = std::any_cast<PopupWindowInfo>(&para);
  if (!info) return;
  UIManager& ui = UIManager::Singleton();
  ui.homePopups.Add(*info, [&ui](std::string_view name) { return ui.IsWindowOpen(name); });
}

}  // namespace game
