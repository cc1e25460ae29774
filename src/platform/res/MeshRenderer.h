#pragma once
// What the renderer needs to draw the PrimitiveMesh beside it: its own copy of a material, and the
// shared material resource it was taken from (null when the material was given inline).
#include "platform/core/Component.h"
#include "platform/res/Material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  Material material;
  MaterialRef sharedMaterial;

  // Takes the shared material's values (a null ref leaves the renderer as it is).
  void SetSharedMaterial(MaterialRef shared) {
    if (!shared) return;
    material = *shared;
    sharedMaterial = std::move(shared);
  }
};

}  // namespace engine
