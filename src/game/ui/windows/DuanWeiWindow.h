#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_DuanWeiWindowUis.h"

namespace game {

class DuanWeiWindow : public BoundWindow<Main_DuanWeiWindowUis> {
 public:
  DuanWeiWindow() : BoundWindow("DuanWeiWindow", WinResConfig::DuanWeiWindow) {}
};

}  // namespace game
