#pragma once
// Registers the gesture recogniser components with the component registry and declares their
// content fields (thresholds), so the recogniser prefab can set them. Safe to call more than once.
namespace engine {

void RegisterInputComponents();

}  // namespace engine
