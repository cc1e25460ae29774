#include "game/core/Layers.h"

#include <array>
#include <utility>

namespace game {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 9> kLayers = {{
    {"Default", Layers::Default},
    {"TransparentFX", Layers::TransparentFX},
    {"Ignore Raycast", Layers::IgnoreRaycast},
    {"Water", Layers::Water},
    {"UI", Layers::UI},
    {"CarBody", Layers::CarBody},
    {"Wheel", Layers::Wheel},
    {"Acceleration", Layers::Acceleration},
    {"Obstacle", Layers::Obstacle},
}};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  for (const auto& [layerName, index] : kLayers) {
    if (layerName == name) return index;
  }
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  for (const auto& [layerName, index] : kLayers) {
    if (index == layer) return layerName;
  }
  return {};
}

}  // namespace game
