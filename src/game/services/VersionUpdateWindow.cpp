/*
 * Wires the two buttons of the update window, which closes itself by name through UIManager.
 */
#include "game/services/VersionUpdateWindow.h"

#include "game/services/RemoteConfig.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/ui/UIButton.h"

namespace game {

void VersionUpdateWindow::OnInit() {
  BoundWindow::OnInit();
  if (!uis.valid())
    engine::Log::Error("VersionUpdateWindow: the package item lacks children; its buttons do nothing");
  if (uis.okBtn) uis.okBtn->onClick().Add([this](engine::ui::EventContext&) { Ok(); });
  if (uis.closeBtn) uis.closeBtn->onClick().Add([this](engine::ui::EventContext&) { Close(); });
}

void VersionUpdateWindow::Ok() {
  // The link is copied to a local first and nothing after Close touches the window, so opening it
  // does not depend on this object surviving.
  const std::string link = RemoteConfig::Singleton().StoreUrl();
  Close();
  engine::LinkOpener::Open(link);
}

void VersionUpdateWindow::Close() { UIManager::Singleton().CloseWindow("VersionUpdateWindow"); }

}  // namespace game
