/*
 * Keeps the scene-wide settings in one static object that the accessors share; getters return by
 * value.
 */
#include "platform/render/RenderSettings.h"

namespace engine {
namespace {

struct Settings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  MaterialRef skybox;
};

// Built on first call, so use during another file's static initialisation still finds it
// constructed.
Settings& S() {
  static Settings settings;
  return settings;
}

}  // namespace

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool enabled) { S().fog = enabled; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& color) { S().fogColor = color; }
MaterialRef RenderSettings::skybox() { return S().skybox; }
void RenderSettings::SetSkybox(MaterialRef material) { S().skybox = std::move(material); }
// Assigning a fresh Settings reapplies the member initialisers.
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace engine
