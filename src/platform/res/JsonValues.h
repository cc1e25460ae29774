#pragma once
// Reading the value forms content files share (prefabs, materials): numbers within float range,
// vectors as [x, y, z] or {"x", "y", "z"}, colours as "#RRGGBB[AA]", [r, g, b(, a)] or
// {"r", "g", "b", "a"} in 0..1. Each gives nullopt for anything else. Also the parse that settings
// files share, which keeps a file whose only fault is a number too large for a double.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace engine::json_values {

std::optional<float> Number(const nlohmann::json& j);
std::optional<Vector3> ToVector3(const nlohmann::json& j);
std::optional<Color> ToColor(const nlohmann::json& j);

// Bracket depth of a JSON text outside string literals, counted up to just past `limit`: texts nested
// deeper are refused before parsing, so hostile input cannot exhaust the stack.
int NestingDepth(std::string_view text, int limit);

// `text` parsed without exceptions (a discarded value when it is not JSON). A number too large for a
// double (1e400) fails a plain parse and would cost every other member of the file, so such numbers
// are read as strings holding their text, and each text is added to `huge`: a reader that finds one
// of those strings where it wanted a number can say what was wrong. (A real string with the same text
// as a too-large number of the same file is taken for that number.)
nlohmann::json ParseKeepingHugeNumbers(std::string_view text, std::vector<std::string>& huge);

// What the parser finds wrong in `text`, without the exception's prefix; "no JSON value" when it
// parses.
std::string ParseProblem(std::string_view text);

}  // namespace engine::json_values
