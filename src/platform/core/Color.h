/*
 * Defines a float colour with per-channel arithmetic, interpolation and named constants. The
 * operators treat alpha like the other channels and clamp nothing, so results can leave the
 * nominal range.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

// Linear RGBA with float channels, nominally in [0, 1].
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  // From 8-bit channels.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Maps 0 to 0.0 and 255 to exactly 1.0; there is no gamma conversion.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#RRGGBB" or "#RRGGBBAA" (leading # optional); false and `out` untouched when malformed.
  static bool TryParseHtml(const char* text, Color& out);
  // t is clamped.
  static Color Lerp(const Color& a, const Color& b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // With channels 0.2 and 0.6 and t = 0.25 the result is 0.2 + 0.4 * 0.25 = 0.3.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Alpha is subtracted too, so the difference of two opaque colours has alpha 0.
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  // Equal within a tolerance, so equality is not transitive: two colours may both equal a third
  // yet differ from each other. Don't pair it with an exact hash.
  bool operator==(const Color& o) const {
    return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
           std::fabs(a - o.a) < 1e-5f;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

// The constants are defined here because Color is still incomplete inside its own body; inline
// lets several source files include them.
inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
// Green is 235/255 and blue 4/255, so this differs from pure {1, 1, 0}.
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

}  // namespace engine
