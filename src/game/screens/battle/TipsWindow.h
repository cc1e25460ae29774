#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_TipsWindowUis.h"

namespace game {

class TipsWindow : public BoundWindow<Main_TipsWindowUis> {
 public:
  TipsWindow() : BoundWindow("TipsWindow", WinResConfig::TipsWindow) {}
};

}  // namespace game
