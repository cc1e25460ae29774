#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_BattleWindowUis.h"

namespace game {

class BattleWindow : public BoundWindow<Main_BattleWindowUis> {
 public:
  BattleWindow() : BoundWindow("BattleWindow", WinResConfig::BattleWindow) {}
};

}  // namespace game
