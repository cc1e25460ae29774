#pragma once
// The physics layers the game knows by name, looked up in the project's layer table. The four
// gameplay layers have numbers the game relies on; the others are the engine's built-in ones.
#include <string_view>

namespace game {

class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int CarBody = 10;
  static constexpr int Wheel = 11;
  static constexpr int Acceleration = 18;
  static constexpr int Obstacle = 20;

  // Index of the layer with this name (names as the engine spells them, e.g. "Ignore Raycast"),
  // or -1 when there is none.
  static int NameToLayer(std::string_view name);
  // Name of a layer index, or the empty text for an unnamed or out-of-range index.
  static std::string_view LayerToName(int layer);
};

}  // namespace game
