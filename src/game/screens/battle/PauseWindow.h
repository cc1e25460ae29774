#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_PauseWindowUis.h"

namespace game {

class PauseWindow : public BoundWindow<Main_PauseWindowUis> {
 public:
  PauseWindow() : BoundWindow("PauseWindow", WinResConfig::PauseWindow) {}
};

}  // namespace game
