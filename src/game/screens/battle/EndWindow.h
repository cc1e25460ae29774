#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_EndWindowUis.h"

namespace game {

class EndWindow : public BoundWindow<Main_EndWindowUis> {
 public:
  EndWindow() : BoundWindow("EndWindow", WinResConfig::EndWindow) {}
};

}  // namespace game
