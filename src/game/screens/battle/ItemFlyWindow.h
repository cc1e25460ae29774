#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_ItemFlyWindowUis.h"

namespace game {

class ItemFlyWindow : public BoundWindow<Main_ItemFlyWindowUis> {
 public:
  ItemFlyWindow() : BoundWindow("ItemFlyWindow", WinResConfig::ItemFlyWindow) {}
};

}  // namespace game
