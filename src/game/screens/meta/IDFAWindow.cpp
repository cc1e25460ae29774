/*
 * Builds the notice from its window config and gives the button and a timer the same closing
 * action.
 */
#include "game/screens/meta/IDFAWindow.h"

#include "game/data/TableExtension.h"
#include "game/screens/meta/MetaUi.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinResConfig.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"

namespace game {

void IDFAWindow::OnInit() {
  if (InitContentFromConfig(WinResConfig::IDFAWindow)) uis = Main_IDFAWindowUis(contentPane());
  // Closes by name and captures nothing, so the action holds no pointer to this window.
  auto close = [] { UIManager::Singleton().CloseWindow("IDFAWindow"); };
  metaui::SetClick(uis.onBtn, close);
  // The timer runs under the pane's tween owner; without a pane none is started.
  if (engine::ui::UIComponent* pane = contentPane())
    engine::Tweens::DelayedCall(pane->tweenOwner(), kAutoCloseSeconds, close);
}

void IDFAWindow::SetLanguage(const std::string& lang) {
  if (uis.onBtn) uis.onBtn->SetTitle(TableExtension::GetLanguageText(UIManager::Singleton(), lang, 1502));
}

}  // namespace game
