#pragma once
// Registers the battle's component types with the component registry and declares their content
// fields. Safe to call more than once.
namespace game {

void RegisterBattleComponents();

}  // namespace game
