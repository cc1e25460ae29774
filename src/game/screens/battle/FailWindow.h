#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_FailWindowUis.h"

namespace game {

class FailWindow : public BoundWindow<Main_FailWindowUis> {
 public:
  FailWindow() : BoundWindow("FailWindow", WinResConfig::FailWindow) {}
};

}  // namespace game
