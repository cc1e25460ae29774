#pragma once
// The window's content, built from its package item; its screen logic comes with the screen.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"

namespace game {

class SceneEditorWindow : public ConfiguredWindow {
 public:
  SceneEditorWindow() : ConfiguredWindow("SceneEditorWindow", WinResConfig::SceneEditorWindow) {}
};

}  // namespace game
