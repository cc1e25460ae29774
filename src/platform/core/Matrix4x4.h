#pragma once
// 4x4 matrix acting on column vectors: p' = M * p. Stored row-major as m[row][column].
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static const Matrix4x4 identity;
  static Matrix4x4 Zero();

  float operator()(int row, int column) const { return m[row][column]; }
  float& operator()(int row, int column) { return m[row][column]; }

  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& v);
  // Translation * Rotation * Scale.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(const Vector4& v) const;
  // General inverse; the zero matrix when singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;

  // Full projective transform (divides by w).
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform, ignores the bottom row.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // Rotation and scale only.
  Vector3 MultiplyVector(const Vector3& v) const;

  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
  Vector4 GetColumn(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
  Vector4 GetRow(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }
};

inline constexpr Matrix4x4 Matrix4x4::identity{};

}  // namespace engine
