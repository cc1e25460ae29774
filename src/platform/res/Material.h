#pragma once
// How a surface is drawn: a colour and an optional texture resource path (drawn tinted by the
// colour). Materials named in content (`<path>.mat.json`) are loaded once and shared.
#include <memory>
#include <string>

#include "platform/core/Color.h"

namespace engine {

struct Material {
  Color color = Color::white;
  std::string texture;  // resource path of a PNG (Resources::LoadTexture), empty for none
  std::string name;     // the resource path it was loaded from; empty for an inline material
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
