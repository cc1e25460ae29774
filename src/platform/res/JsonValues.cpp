#include "platform/res/JsonValues.h"

#include <array>
#include <cmath>
#include <limits>

namespace engine::json_values {

using json = nlohmann::json;

// Numbers beyond float range are refused rather than turned into infinities.
std::optional<float> Number(const json& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<Vector3> ToVector3(const json& j) {
  if (j.is_array() && j.size() == 3) {
    auto x = Number(j[0]), y = Number(j[1]), z = Number(j[2]);
    if (x && y && z) return Vector3(*x, *y, *z);
  } else if (j.is_object()) {
    Vector3 v;
    for (auto& [key, value] : j.items()) {
      auto n = Number(value);
      if (!n) return std::nullopt;
      if (key == "x")
        v.x = *n;
      else if (key == "y")
        v.y = *n;
      else if (key == "z")
        v.z = *n;
      else
        return std::nullopt;
    }
    return v;
  }
  return std::nullopt;
}

// "#RRGGBB[AA]", [r, g, b(, a)] or {"r":..,"g":..,"b":..,"a":..} with channels in 0..1.
std::optional<Color> ToColor(const json& j) {
  Color c;
  if (j.is_string()) {
    if (Color::TryParseHtml(j.get_ref<const std::string&>().c_str(), c)) return c;
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    std::array<float, 4> ch{0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      auto n = Number(j[i]);
      if (!n) return std::nullopt;
      ch[i] = *n;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
  } else if (j.is_object()) {
    for (auto& [key, value] : j.items()) {
      auto n = Number(value);
      if (!n) return std::nullopt;
      if (key == "r")
        c.r = *n;
      else if (key == "g")
        c.g = *n;
      else if (key == "b")
        c.b = *n;
      else if (key == "a")
        c.a = *n;
      else
        return std::nullopt;
    }
    return c;
  }
  return std::nullopt;
}

int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) break;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace engine::json_values
