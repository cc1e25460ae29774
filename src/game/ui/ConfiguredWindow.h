#pragma once
// A window whose content is its registry entry's package item. On its own it does nothing but close
// on its "closeBtn"; screens that derive from it add their logic after the content is bound
// (OnBound), and can ask for the popup habits: the back key closes it, and a tap on its background
// "bg" closes it once the opening animation has finished. BoundWindow adds the item's generated
// binding and applies its language texts.
#include <string>

#include "game/ui/BaseWindow.h"
#include "game/ui/PackageComNamePair.h"

namespace game {

class ConfiguredWindow : public BaseWindow {
 public:
  ConfiguredWindow(std::string name, const PackageComNamePair& entry)
      : BaseWindow(std::move(name)), entry_(entry) {}

  // The content pane, its binding, the current language, the close button, then OnBound.
  void OnInit() override;
  void OnSystemBackKey() override;
  void OnOpenAnimationCmp() override;

  // Closes this window through the window manager.
  void CloseSelf();

 protected:
  virtual void BindContent(engine::ui::UIComponent& pane) {}
  virtual void OnBound() {}

  bool closeOnBackKey = false;
  bool closeOnMaskTap = false;

 private:
  const PackageComNamePair& entry_;
  bool maskWired_ = false;
};

template <class Uis>
class BoundWindow : public ConfiguredWindow {
 public:
  using ConfiguredWindow::ConfiguredWindow;

  void SetLanguage(const std::string& lang) override {
    if (uis.root) uis.SetLanguage(lang);
  }

  Uis uis;

 protected:
  void BindContent(engine::ui::UIComponent& pane) override { uis = Uis(&pane); }
};

}  // namespace game
