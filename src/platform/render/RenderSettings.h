#pragma once
// Scene-wide render settings. The renderer reads them every frame, so a change shows in the next
// rendered frame.
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/res/Material.h"

namespace engine {

class RenderSettings {
 public:
  // Linear distance fog over the whole scene, from the start distance (clear) to the end distance
  // (all fog colour); off by default. The sky fades into the fog colour at the horizon.
  static bool fog();
  static void SetFog(bool enabled);
  static Color fogColor();
  static void SetFogColor(const Color& color);
  static float fogStartDistance();
  static float fogEndDistance();
  static void SetFogDistances(float start, float end);

  // The material drawn behind everything (a theme's sky); null: the camera's clear colour.
  static MaterialRef skybox();
  static void SetSkybox(MaterialRef material);

  // The sun: the direction its light travels (normalised when set) and its colour; the ambient
  // light is a blend from the ground colour (surfaces facing down) to the sky colour (facing up).
  static Vector3 sunDirection();
  static void SetSunDirection(const Vector3& direction);
  static Color sunColor();
  static void SetSunColor(const Color& color);
  static Color ambientSkyColor();
  static Color ambientGroundColor();
  static void SetAmbient(const Color& sky, const Color& ground);

  // Back to the defaults (tests, restarts).
  static void Reset();
};

}  // namespace engine
