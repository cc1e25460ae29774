#pragma once
// Registers the prop, walker and traffic components by their type names and declares the fields
// that prefabs may set. Safe to call more than once.

namespace game {

void RegisterPropComponents();

}  // namespace game
