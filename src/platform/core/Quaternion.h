#pragma once
// Rotations. Euler angles are degrees applied z, then x, then y (Euler(x, y, z) == Y * X * Z), in
// the left-handed world of Vector3: Euler(0, 90, 0) * forward == right.
#include "platform/core/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  // Degrees; each angle in [0, 360).
  Vector3 eulerAngles() const;
  // Only the components of eulerAngles() named in `wanted` (bits 1 x, 2 y, 4 z), each the very number
  // eulerAngles() gives; the others are 0. For callers that keep some of the angles.
  Vector3 EulerAngles(unsigned wanted) const;
  void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
  // Angle in degrees and unit axis of this rotation.
  void ToAngleAxis(float& angle, Vector3& axis) const;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // Rotation whose forward is `forward` and whose up is as close to `upwards` as possible.
  // Identity for a zero forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
  static Quaternion FromToRotation(const Vector3& fromDirection, const Vector3& toDirection);
  static Quaternion Inverse(const Quaternion& q);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // t clamped to [0, 1]; both take the shorter way.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

  // a * b applies b first, then a.
  constexpr Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
  Vector3 operator*(const Vector3& v) const;
  // Same rotation (q and -q included) within float tolerance.
  bool operator==(const Quaternion& o) const {
    return Dot(*this, o) > 0.999999f || Dot(*this, o) < -0.999999f;
  }
  bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
