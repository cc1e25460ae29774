#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_SignWindowUis.h"

namespace game {

class SignWindow : public BoundWindow<Main_SignWindowUis> {
 public:
  SignWindow() : BoundWindow("SignWindow", WinResConfig::SignWindow) {}
};

}  // namespace game
