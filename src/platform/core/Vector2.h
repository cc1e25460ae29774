/*
 * Provides a two-component float vector that is passed by value, with its arithmetic, comparison
 * and interpolation inline. The compound operators and Normalize compute a new vector through the
 * plain operation and assign it back, so a change to the plain form carries over to them. The
 * stepping, angle and length-limiting functions are only declared here; their bodies sit in
 * Vector3.cpp beside the 3D versions.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vector3;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Declared without values because the type is still incomplete inside its own body; the
  // constexpr definitions follow the class.
  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;

  // There is no range check: 0 selects x and every other index, negative ones included, selects y.
  float operator[](int i) const { return i == 0 ? x : y; }
  float& operator[](int i) { return i == 0 ? x : y; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Zero for vectors too short to normalise.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  Vector2& operator/=(float s) { return *this = *this / s; }
  // Approximate, like engines do: equal when closer than 1e-5.
  bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  // Closeness does not chain: x values 0, 0.8e-5 and 1.6e-5 each equal their neighbour, yet the
  // first and last differ.
  bool operator!=(Vector2 o) const { return !(*this == o); }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Clamping keeps the result between a and b; t = 1.5 ends at b.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(a, b, t);
  }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    // Extrapolates when t leaves [0, 1]: from x = 0 to x = 10, t = 1.5 gives 15.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
  static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
  // Unsigned angle in degrees, [0, 180].
  static float Angle(Vector2 from, Vector2 to);
  // Counter-clockwise positive, degrees.
  static float SignedAngle(Vector2 from, Vector2 to);
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
