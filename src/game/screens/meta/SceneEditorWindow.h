#pragma once
// The level editor's window: its item in package "Editor" (loaded when the window first opens) and
// nothing else yet.
#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"

namespace game {

class SceneEditorWindow : public ConfiguredWindow {
 public:
  SceneEditorWindow() : ConfiguredWindow("SceneEditorWindow", WinResConfig::SceneEditorWindow) {}
};

}  // namespace game
