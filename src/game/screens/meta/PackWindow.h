#pragma once
// The storage: every item of the item table marked for it, in table order, with the player's count
// (zero counts too). Built once when it opens; counts are not followed while it is open.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_PackWindowUis.h"

namespace game {

class PackWindow : public BoundWindow<Main_PackWindowUis> {
 public:
  PackWindow() : BoundWindow("PackWindow", WinResConfig::PackWindow) {}

 protected:
  void OnBound() override;
};

}  // namespace game
