/*
 * Builds the window's content from its registry entry, then applies the language and wires the
 * close button, sending its own close requests through the window manager by name.
 */
#include "game/ui/ConfiguredWindow.h"

#include "game/ui/UIManager.h"
#include "platform/ui/UIComponent.h"

namespace game {

void ConfiguredWindow::OnInit() {
  if (InitContentFromConfig(entry_)) BindContent(*contentPane());
  SetLanguage(UIManager::Singleton().curLanguage);
  if (engine::ui::UIComponent* pane = contentPane())
    if (engine::ui::UIObject* close = pane->GetChild("closeBtn"))
      close->onClick().Add([this] { CloseSelf(); });
  OnBound();
}

void ConfiguredWindow::CloseSelf() { UIManager::Singleton().CloseWindow(name()); }

void ConfiguredWindow::OnSystemBackKey() {
  if (closeOnBackKey) CloseSelf();
}

void ConfiguredWindow::OnOpenAnimationCmp() {
  // maskWired_ keeps a repeated run of this hook from adding a second click handler to the
  // background.
  if (!closeOnMaskTap || maskWired_) return;
  engine::ui::UIComponent* pane = contentPane();
  engine::ui::UIObject* bg = pane ? pane->GetChild("bg") : nullptr;
  if (!bg) return;
  bg->onClick().Add([this] { CloseSelf(); });
  maskWired_ = true;
}

}  // namespace game
