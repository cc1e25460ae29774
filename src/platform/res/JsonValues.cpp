/*
 * Converts parsed JSON into engine values and helps with parsing the text itself. The converters
 * all read their numbers through Number and return nullopt for a wrong shape, an unknown key or a
 * number that doesn't fit, so a value is never half converted. The text helpers work on raw
 * characters: one measures nesting without parsing, one parses while rescuing numbers too large
 * for a double, and one explains why a text doesn't parse.
 */
#include "platform/res/JsonValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine::json_values {

using json = nlohmann::json;

// Numbers beyond float range are refused rather than turned into infinities.
std::optional<float> Number(const json& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  // 1e39 is a valid double but above the largest float, about 3.4e38; converting it would be
  // undefined behaviour, so the test comes before the cast.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<Vector3> ToVector3(const json& j) {
  if (j.is_array() && j.size() == 3) {
    auto x = Number(j[0]), y = Number(j[1]), z = Number(j[2]);
    if (x && y && z) return Vector3(*x, *y, *z);
  } else if (j.is_object()) {
    // Keys may be left out, and those components keep the value a default Vector3 has. Any key
    // other than x, y and z refuses the whole object.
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
    // Alpha starts at 1, so [1, 0, 0] gives an opaque red.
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

// Counts brackets outside strings without recursion, so deep input costs no stack. It stops once
// the limit is passed: "[[[[" with limit 2 returns 3, so a result above the limit means too deep,
// not the true depth.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote doesn't end the string.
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

namespace {

// `text` with every number that overflows a double turned into a string of its text.
std::string QuoteHugeNumbers(std::string_view text, std::vector<std::string>& huge) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {  // a string, copied as it is
      // A backslash takes its next character along, so \" stays inside the string. That step can
      // overshoot the end of an unfinished string, hence the std::min below.
      size_t end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      out += c;
      ++i;
      continue;
    }
    size_t end = i + 1;
    // Takes the longest run of number characters without checking its grammar; a malformed token
    // is copied on and left for the parser to reject.
    while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
      ++end;
    const std::string token(text.substr(i, end - i));
    // strtod returns infinity on overflow, so 1e999 is quoted and 1e300 stays as it is.
    if (std::isinf(std::strtod(token.c_str(), nullptr))) {
      huge.push_back(token);
      out += '"' + token + '"';
    } else {
      out += token;
    }
    i = end;
  }
  return out;
}

}  // namespace

// Tries the plain parse first, so ordinary text is not rewritten. For {"hp": 1e999} the second
// parse sees {"hp": "1e999"}, and huge gains "1e999"; callers find a string where the number
// stood. If both parses fail, the result is discarded and huge is unchanged.
json ParseKeepingHugeNumbers(std::string_view text, std::vector<std::string>& huge) {
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!root.is_discarded()) return root;
  // Collected separately, so tokens reach the caller's list only when the second parse succeeds.
  std::vector<std::string> found;
  root = json::parse(QuoteHugeNumbers(text, found), nullptr, /*allow_exceptions=*/false);
  if (!root.is_discarded()) huge.insert(huge.end(), found.begin(), found.end());
  return root;
}

// Parses again with exceptions on, because the non-throwing parse gives no reason.
std::string ParseProblem(std::string_view text) {
  try {
    [[maybe_unused]] const auto parsed = json::parse(text);
  } catch (const json::exception& e) {
    std::string what = e.what();
    // Cuts the library's "[json.exception...] " tag, 2 being the length of "] ", and keeps the
    // readable part of the message.
    if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
      what.erase(0, close + 2);
    return what;
  }
  // Reached when the text parses without an exception.
  return "no JSON value";
}

}  // namespace engine::json_values
