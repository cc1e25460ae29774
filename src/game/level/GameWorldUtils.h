#pragma once
// Physics layer numbers the game relies on, and measuring helpers for layout authoring.
#include "game/core/Layers.h"
#include "platform/core/Vector3.h"
#include "platform/res/Texture2D.h"

namespace engine {
class GameObject;
}

namespace game {

class GameWorldUtils {
 public:
  static constexpr int LayerCarBody = Layers::CarBody;
  static constexpr int LayerWheel = Layers::Wheel;
  static constexpr int LayerAcceleration = Layers::Acceleration;
  static constexpr int LayerObstacle = Layers::Obstacle;

  // Size of the union of the world bounds of the mesh renderers under `block` whose object name
  // contains "dixing_" (the ground pieces). Zero, with a log line, when there is none.
  static engine::Vector3 CalcMapBlockSize(const engine::GameObject* block);
  // The block's extent along z: the length a layout gives the block.
  static float CalcMapBlockLength(const engine::GameObject* block);

  // Publishes the shadow-map shader globals.
  static void SetShadowMap(const engine::Texture2DRef& tex, float width, float height, float offset);
};

}  // namespace game
