/*
 * Provides the 3D float vector and the axis constants that go with its left-handed convention.
 * Small operations are inline, and the ones with special cases are defined in Vector3.cpp.
 * Interpolation and stepping functions return a new vector and leave their inputs alone, except
 * that SmoothDamp updates a velocity the caller must keep from one call to the next. Angles come
 * back in degrees, while RotateTowards takes its limit in radians.
 */
#pragma once
// World axes: left-handed, +x right, +y up, +z forward.
#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/core/Vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Two components leave z at 0, so a flat position can be written as a pair.
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Both conversions to and from Vector2 are explicit, so z is neither dropped nor invented
  // without a cast at the call site.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
  constexpr explicit operator Vector2() const { return {x, y}; }

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  // These suit the start of a bounds search: Min(positiveInfinity, p) and Max(negativeInfinity, p)
  // both give p for finite p.
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  // Index 0 is x, 1 is y, and every other value reads z without a range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Zero for vectors too short to normalise.
  Vector3 normalized() const {
    float m = magnitude();
    // The limit avoids dividing by a tiny length. A NaN length also fails the comparison and
    // yields zero, so callers that need a direction must handle a zero result.
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
  }
  void Normalize() { *this = normalized(); }
  void Set(float x_, float y_, float z_) { x = x_, y = y_, z = z_; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
  Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  // Approximate, like engines do: equal when closer than 1e-5.
  bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  // Defined through == so the two stay opposites. A NaN in the difference, as from infinity minus
  // infinity, makes == false and this true.
  bool operator!=(const Vector3& o) const { return !(*this == o); }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(right, up) == forward.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    // Argument order matters, since swapping a and b negates the result: up with forward gives x =
    // 1 * 1 - 0 * 0 = 1, which is right, and forward with up gives left. Parallel inputs give
    // zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    // The limits apply here and not in LerpUnclamped, which Slerp also calls for its straight-line
    // cases.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(a, b, t);
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    // Computed as a plus a share of the difference, so t = 0 returns a for finite input, while t =
    // 1 can miss b by a rounding error.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Spherical interpolation of directions (magnitudes are interpolated linearly). t is clamped.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  // Stops at the target instead of passing it; a negative step moves away from it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  // Direction and length change separately, each under its own limit. A negative angle limit does
  // not turn away, because Slerp clamps the resulting fraction to 0.
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 4) give (1,
  // 3, 0). If one component is NaN, fmin picks the other.
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle from `from` to `to` in degrees, positive when the turn is clockwise looking along `axis`
  // (SignedAngle(forward, right, up) == 90).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // Project and ProjectOnPlane accept a normal of any usable length, because they divide by its
  // square; Reflect does not divide and expects unit length.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
  // Expects a non-negative maxLength, as the comparison uses its square.
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // Pass the same currentVelocity variable for each followed value, starting at zero for a start
  // from rest. The deltaTime default is evaluated at every call, so it reads the current step; a
  // step of zero or less returns current and leaves the velocity alone.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed = std::numeric_limits<float>::infinity(),
                            float deltaTime = Time::deltaTime());
};

// Lets the scalar stand on the left, which a member operator cannot do.
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// Being inline, these definitions can sit in a header included by many sources and still name one
// object each. Being constexpr, they are ready before any dynamic initialisation runs.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity()};
inline constexpr Vector3 Vector3::negativeInfinity{-std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity()};

}  // namespace engine
