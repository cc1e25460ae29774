#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_CarComponentWindowUis.h"

namespace game {

class CarComponentWindow : public BoundWindow<Main_CarComponentWindowUis> {
 public:
  CarComponentWindow() : BoundWindow("CarComponentWindow", WinResConfig::CarComponentWindow) {}
};

}  // namespace game
