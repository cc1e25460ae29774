#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_VersionUpdateWindowUis.h"

namespace game {

class VersionUpdateWindow : public BoundWindow<Main_VersionUpdateWindowUis> {
 public:
  VersionUpdateWindow() : BoundWindow("VersionUpdateWindow", WinResConfig::VersionUpdateWindow) {}
};

}  // namespace game
