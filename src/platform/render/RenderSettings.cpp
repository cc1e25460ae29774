/*
 * Keeps one process-wide set of fog, sky and light values behind static getters and setters. Both
 * go through S(), so a getter sees the last value set. Getters return copies, and the setters for
 * fog distances and sun direction adjust or ignore unusable input.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

namespace engine {
namespace {

struct Settings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 260.0f;
  MaterialRef skybox;
  // From behind the left shoulder of a camera looking down the track, high up: the sides of the
  // props facing the player get light, and shadows fall forward-right onto the road.
  Vector3 sunDirection = Vector3(0.45f, -0.8f, 0.4f).normalized();
  Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  Color ambientSky{0.52f, 0.56f, 0.66f, 1.0f};
  Color ambientGround{0.3f, 0.28f, 0.26f, 1.0f};
};

// Built on the first call, so code that runs during static initialisation can already use it.
Settings& S() {
  static Settings settings;
  return settings;
}

}  // namespace

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool enabled) { S().fog = enabled; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& color) { S().fogColor = color; }
float RenderSettings::fogStartDistance() { return S().fogStart; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogDistances(float start, float end) {
  S().fogStart = std::max(0.0f, start);
  // Keeps the end beyond the start, so the fog range has a width to divide by: (50, 20) is stored
  // as 50 and 50.001.
  S().fogEnd = std::max(S().fogStart + 1e-3f, end);
}
MaterialRef RenderSettings::skybox() { return S().skybox; }
void RenderSettings::SetSkybox(MaterialRef material) { S().skybox = std::move(material); }
Vector3 RenderSettings::sunDirection() { return S().sunDirection; }
void RenderSettings::SetSunDirection(const Vector3& direction) {
  // A vector of almost no length has no direction to normalise, so the previous sun direction
  // stays. The limit is on the squared length, about 1e-6 in length.
  if (direction.sqrMagnitude() > 1e-12f) S().sunDirection = direction.normalized();
}
Color RenderSettings::sunColor() { return S().sunColor; }
void RenderSettings::SetSunColor(const Color& color) { S().sunColor = color; }
Color RenderSettings::ambientSkyColor() { return S().ambientSky; }
Color RenderSettings::ambientGroundColor() { return S().ambientGround; }
void RenderSettings::SetAmbient(const Color& sky, const Color& ground) {
  S().ambientSky = sky;
  S().ambientGround = ground;
}
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace engine
