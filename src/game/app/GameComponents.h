#pragma once

namespace game {

// Registers every component type that content names, platform and game alike, with their content
// fields. Safe to call more than once.
void RegisterAllComponents();

}  // namespace game
