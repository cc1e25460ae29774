/*
 * Turns an analytics value into text by visiting whichever type the variant holds; both
 * floating-point types share one helper.
 */
#include "game/services/AnalyticsValue.h"

#include <charconv>
#include <cmath>

#include "platform/core/Charconv.h"

namespace game {

namespace {
// Instantiated per type so that a float is not widened first: 0.1f gives "0.1", not the longer
// digits of its double value.
template <class F>
std::string ShortestText(F v) {
  // Non-finite values get fixed spellings before the digit conversion.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto [end, ec] = engine::ToChars(buffer, buffer + sizeof(buffer), v);
  return std::string(buffer, end);
}
}  // namespace

std::string AnalyticsValue::ToText() const {
  struct Visitor {
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return ShortestText(v); }
    std::string operator()(double v) const { return ShortestText(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value_);
}

}  // namespace game
