#pragma once
// What the renderer needs to draw the PrimitiveMesh beside it: its own copy of a material, and the
// shared material resource it was taken from (null when the material was given inline). Enabled
// renderers on active objects are listed in LiveRegistry<MeshRenderer> for the renderer to walk.
#include "platform/core/Component.h"
#include "platform/core/LiveRegistry.h"
#include "platform/res/Material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  Material material;
  MaterialRef sharedMaterial;
  bool castShadows = true;

  // Takes the shared material's values (a null ref leaves the renderer as it is).
  void SetSharedMaterial(MaterialRef shared) {
    if (!shared) return;
    material = *shared;
    sharedMaterial = std::move(shared);
  }

  void OnEnable() override { LiveRegistry<MeshRenderer>::Add(this, liveSlot_); }
  void OnDisable() override { LiveRegistry<MeshRenderer>::Remove(liveSlot_, &MeshRenderer::liveSlot_); }

 private:
  int liveSlot_ = -1;
};

}  // namespace engine
