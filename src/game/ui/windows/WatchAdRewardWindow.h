#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_WatchAdRewardWindowUis.h"

namespace game {

class WatchAdRewardWindow : public BoundWindow<Main_WatchAdRewardWindowUis> {
 public:
  WatchAdRewardWindow() : BoundWindow("WatchAdRewardWindow", WinResConfig::WatchAdRewardWindow) {}
};

}  // namespace game
