#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_OfflineRewardWindowUis.h"

namespace game {

class OfflineRewardWindow : public BoundWindow<Main_OfflineRewardWindowUis> {
 public:
  OfflineRewardWindow() : BoundWindow("OfflineRewardWindow", WinResConfig::OfflineRewardWindow) {}
};

}  // namespace game
