#pragma once
// How a surface is drawn: a colour, an optional texture resource path (drawn tinted by the colour),
// whether the sun and the sky light it, and how it is blended. Materials named in content
// (`<path>.mat.json`) are loaded once and shared.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Color.h"

namespace engine {

enum class MaterialBlend {
  Auto,  // alpha-blended when the colour's alpha is below 1, else opaque
  Opaque,
  Alpha,     // drawn after the opaque surfaces, back to front
  Additive,  // glows: adds its colour times its alpha
};

struct Material {
  Color color = Color::white;
  std::string texture;  // resource path of a PNG (Resources::LoadTexture), empty for none
  std::string name;     // the resource path it was loaded from; empty for an inline material
  bool lit = true;      // false: drawn in its own colour (skies, glows, screens)
  MaterialBlend blend = MaterialBlend::Auto;

  // The blend the renderer uses, Auto resolved.
  MaterialBlend effectiveBlend() const {
    if (blend != MaterialBlend::Auto) return blend;
    return color.a < 0.999f ? MaterialBlend::Alpha : MaterialBlend::Opaque;
  }
};

using MaterialRef = std::shared_ptr<const Material>;

// Applies one key of a material object ("color", "texture", "lit", "blend"). Returns an empty string
// when taken, else what was wrong (the material keeps its value); "unknown key" for other keys.
std::string ApplyMaterialKey(Material& material, const std::string& key, const nlohmann::json& value);

}  // namespace engine
