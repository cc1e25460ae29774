#pragma once
// The tracking-permission notice. No screen opens it: on the platforms the game runs on there is
// nothing to ask (IDFAHelper reports tracking as authorised), so the notice is never shown. When
// opened it closes with its button, or by itself three seconds after it was built. It takes its
// button's text only from a later language change.
#include "game/ui/BaseWindow.h"
#include "ui/Main_IDFAWindowUis.h"

namespace game {

class IDFAWindow : public BaseWindow {
 public:
  static constexpr float kAutoCloseSeconds = 3.0f;

  IDFAWindow() : BaseWindow("IDFAWindow") {}

  Main_IDFAWindowUis uis;

  void OnInit() override;
  void SetLanguage(const std::string& lang) override;
};

}  // namespace game
