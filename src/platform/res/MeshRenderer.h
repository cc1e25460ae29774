#pragma once
// What the renderer needs to draw the PrimitiveMesh beside it: a material colour and an optional
// texture resource path (drawn tinted by the colour).
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace engine {

struct Material {
  Color color = Color::white;
  std::string texture;  // resource path of a PNG (Resources::LoadTexture), empty for none
};

class MeshRenderer : public Component {
 public:
  Material material;
};

}  // namespace engine
