/*
 * Fills the window on init; binding precedes the language because BoundWindow ignores SetLanguage
 * until uis.root is set.
 */
#include "game/ui/ConfiguredWindow.h"

#include "game/ui/UIManager.h"

namespace game {

void ConfiguredWindow::OnInit() {
  if (InitContentFromConfig(entry_)) BindContent(*contentPane());
  SetLanguage(UIManager::Singleton().curLanguage);
}

}  // namespace game
