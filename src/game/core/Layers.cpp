#include "game/core/Layers.h"

#include "platform/physics/PhysicsLayers.h"

namespace game {

// The names live in the project's layer table (content/project/layers.json), which the physics
// layer loads; the game's fixed numbers above must agree with it.
int Layers::NameToLayer(std::string_view name) { return engine::PhysicsLayers::Instance().NameToLayer(name); }

std::string_view Layers::LayerToName(int layer) {
  return engine::PhysicsLayers::Instance().LayerToName(layer);
}

}  // namespace game
