#pragma once
// A window whose content is its registry entry's package item and that does nothing else yet but close
// on its "closeBtn"; the
// screens that give a window its behaviour derive from BaseWindow directly. BoundWindow adds the
// item's generated binding and applies its language texts.
#include <string>

#include "game/ui/BaseWindow.h"
#include "game/ui/PackageComNamePair.h"

namespace game {

class ConfiguredWindow : public BaseWindow {
 public:
  ConfiguredWindow(std::string name, const PackageComNamePair& entry)
      : BaseWindow(std::move(name)), entry_(entry) {}

  // The content pane, its binding, then the current language.
  void OnInit() override;

 protected:
  virtual void BindContent(engine::ui::UIComponent& pane) {}

 private:
  const PackageComNamePair& entry_;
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
