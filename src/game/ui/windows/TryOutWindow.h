#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_TryOutWindowUis.h"

namespace game {

class TryOutWindow : public BoundWindow<Main_TryOutWindowUis> {
 public:
  TryOutWindow() : BoundWindow("TryOutWindow", WinResConfig::TryOutWindow) {}
};

}  // namespace game
