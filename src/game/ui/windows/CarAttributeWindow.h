#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_CarAttributeWindowUis.h"

namespace game {

class CarAttributeWindow : public BoundWindow<Main_CarAttributeWindowUis> {
 public:
  CarAttributeWindow() : BoundWindow("CarAttributeWindow", WinResConfig::CarAttributeWindow) {}
};

}  // namespace game
