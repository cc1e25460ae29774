#pragma once
// The window's content and binding, built from its package item; its screen logic comes with the
// screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "ui/Main_SettingWindowUis.h"

namespace game {

class SettingWindow : public BoundWindow<Main_SettingWindowUis> {
 public:
  SettingWindow() : BoundWindow("SettingWindow", WinResConfig::SettingWindow) {}
};

}  // namespace game
