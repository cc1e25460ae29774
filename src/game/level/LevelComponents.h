#pragma once

namespace game {

// Registers LevelRuntime, FogEnableForCamera and LevelEditor by type name and declares their content
// fields. Safe to call more than once.
void RegisterLevelComponents();

}  // namespace game
