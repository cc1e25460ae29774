#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_PackWindowUis.h"

namespace game {

class PackWindow : public BoundWindow<Main_PackWindowUis> {
 public:
  PackWindow() : BoundWindow("PackWindow", WinResConfig::PackWindow) {}
};

}  // namespace game
