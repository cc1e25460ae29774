#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_IDFAWindowUis.h"

namespace game {

class IDFAWindow : public BoundWindow<Main_IDFAWindowUis> {
 public:
  IDFAWindow() : BoundWindow("IDFAWindow", WinResConfig::IDFAWindow) {}
};

}  // namespace game
