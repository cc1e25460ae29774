#pragma once
// Registers the weapon and bullet components by their type names. Safe to call more than once.

namespace game {

void RegisterWeaponComponents();

}  // namespace game
