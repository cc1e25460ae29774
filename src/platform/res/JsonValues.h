#pragma once
// Reading the value forms content files share (prefabs, materials): numbers within float range,
// vectors as [x, y, z] or {"x", "y", "z"}, colours as "#RRGGBB[AA]", [r, g, b(, a)] or
// {"r", "g", "b", "a"} in 0..1. Each gives nullopt for anything else.
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace engine::json_values {

std::optional<float> Number(const nlohmann::json& j);
std::optional<Vector3> ToVector3(const nlohmann::json& j);
std::optional<Color> ToColor(const nlohmann::json& j);

// Bracket depth of a JSON text outside string literals, counted up to just past `limit`: texts nested
// deeper are refused before parsing, so hostile input cannot exhaust the stack.
int NestingDepth(std::string_view text, int limit);

}  // namespace engine::json_values
