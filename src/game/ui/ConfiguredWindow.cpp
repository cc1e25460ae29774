#include "game/ui/ConfiguredWindow.h"

#include "game/ui/UIManager.h"
#include "platform/ui/UIComponent.h"

namespace game {

void ConfiguredWindow::OnInit() {
  if (InitContentFromConfig(entry_)) BindContent(*contentPane());
  SetLanguage(UIManager::Singleton().curLanguage);
  // A window that does nothing else can at least be closed.
  if (engine::ui::UIComponent* pane = contentPane()) {
    if (engine::ui::UIObject* close = pane->GetChild("closeBtn")) {
      const std::string name = this->name();
      close->onClick().Add([name] { UIManager::Singleton().CloseWindow(name); });
    }
  }
}

}  // namespace game
