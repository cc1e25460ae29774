#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_RewardWindowUis.h"

namespace game {

class RewardWindow : public BoundWindow<Main_RewardWindowUis> {
 public:
  RewardWindow() : BoundWindow("RewardWindow", WinResConfig::RewardWindow) {}
};

}  // namespace game
