// Placeholder; the layout reader is being written.
#include "game/level/LevelSceneConfig.h"

namespace game {

std::string LevelSceneConfig::ToJson() const { return "{}"; }
bool LevelSceneConfig::FromJson(std::string_view) { return false; }

}  // namespace game
