#include "platform/res/Material.h"

#include <nlohmann/json.hpp>

#include "platform/res/JsonValues.h"

namespace engine {

std::string ApplyMaterialKey(Material& material, const std::string& key, const nlohmann::json& value) {
  if (key == "color") {
    if (auto c = json_values::ToColor(value)) {
      material.color = *c;
      return {};
    }
    return "expected \"#RRGGBB[AA]\" or [r, g, b(, a)]";
  }
  if (key == "texture") {
    if (!value.is_string()) return "expected a resource path";
    material.texture = value.get<std::string>();
    return {};
  }
  if (key == "lit") {
    if (!value.is_boolean()) return "expected true or false";
    material.lit = value.get<bool>();
    return {};
  }
  if (key == "blend") {
    const std::string name = value.is_string() ? value.get<std::string>() : std::string();
    if (name == "auto")
      material.blend = MaterialBlend::Auto;
    else if (name == "opaque")
      material.blend = MaterialBlend::Opaque;
    else if (name == "alpha")
      material.blend = MaterialBlend::Alpha;
    else if (name == "additive")
      material.blend = MaterialBlend::Additive;
    else
      return "expected \"auto\", \"opaque\", \"alpha\" or \"additive\"";
    return {};
  }
  return "unknown key";
}

}  // namespace engine
