#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_OpenBaoXiangWindowUis.h"

namespace game {

class OpenBaoXiangWindow : public BoundWindow<Main_OpenBaoXiangWindowUis> {
 public:
  OpenBaoXiangWindow() : BoundWindow("OpenBaoXiangWindow", WinResConfig::OpenBaoXiangWindow) {}
};

}  // namespace game
