#pragma once
// Scene-wide render settings. The renderer reads them every frame, so a change shows in the next
// rendered frame.
#include "platform/core/Color.h"
#include "platform/res/Material.h"

namespace engine {

class RenderSettings {
 public:
  // Distance fog over the whole scene; off by default.
  static bool fog();
  static void SetFog(bool enabled);
  static Color fogColor();
  static void SetFogColor(const Color& color);

  // The material drawn behind everything (a theme's sky); null: the camera's clear colour.
  static MaterialRef skybox();
  static void SetSkybox(MaterialRef material);

  // Back to the defaults (tests, restarts).
  static void Reset();
};

}  // namespace engine
