/*
 * Builds, combines, inverts and applies 4x4 transforms. A new Matrix4x4 starts as identity, so the
 * builders write just the cells that can differ, and Zero has to clear them. Vectors are columns,
 * so in a product the right-hand matrix acts first, and translation sits in the last column, which
 * the point functions add and MultiplyVector leaves out.
 */
#include "platform/core/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Zero() {
  Matrix4x4 r;
  for (auto& row : r.m)
    for (float& v : row) v = 0.0f;
  return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 r;
  r.m[0][3] = v.x, r.m[1][3] = v.y, r.m[2][3] = v.z;
  return r;
}

// Expects a unit quaternion: the formula does not divide by the length, so another length distorts
// the result.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r;
  r.m[0][0] = 1 - 2 * (y * y + z * z), r.m[0][1] = 2 * (x * y - w * z), r.m[0][2] = 2 * (x * z + w * y);
  r.m[1][0] = 2 * (x * y + w * z), r.m[1][1] = 1 - 2 * (x * x + z * z), r.m[1][2] = 2 * (y * z - w * x);
  r.m[2][0] = 2 * (x * z - w * y), r.m[2][1] = 2 * (y * z + w * x), r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 r;
  r.m[0][0] = v.x, r.m[1][1] = v.y, r.m[2][2] = v.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4x4 r = Rotate(rotation);
  // Scaling the columns of the rotation gives Rotation * Scale without a full product; scaling the
  // rows instead would apply the scale after the rotation.
  for (int row = 0; row < 3; ++row) {
    r.m[row][0] *= scale.x;
    r.m[row][1] *= scale.y;
    r.m[row][2] *= scale.z;
  }
  r.m[0][3] = position.x, r.m[1][3] = position.y, r.m[2][3] = position.z;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r = Zero();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
  const float in[4] = {v.x, v.y, v.z, v.w};
  float out[4];
  for (int i = 0; i < 4; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3] * in[3];
  return {out[0], out[1], out[2], out[3]};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  return r;
}

float Matrix4x4::determinant() const {
  // Laplace expansion along the first row, in double for stability.
  auto minor3 = [this](int skipCol) {
    int cols[3], n = 0;
    for (int c = 0; c < 4; ++c)
      if (c != skipCol) cols[n++] = c;
    const double a = m[1][cols[0]], b = m[1][cols[1]], c = m[1][cols[2]];
    const double d = m[2][cols[0]], e = m[2][cols[1]], f = m[2][cols[2]];
    const double g = m[3][cols[0]], h = m[3][cols[1]], i = m[3][cols[2]];
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  };
  double det = 0.0;
  // Signs alternate + - + - along the row, and each minor covers rows 1 to 3 without column c.
  for (int c = 0; c < 4; ++c) det += (c % 2 ? -1.0 : 1.0) * m[0][c] * minor3(c);
  return static_cast<float>(det);
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan with partial pivoting on [M | I].
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m[i][j];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // The largest remaining entry becomes the pivot, which keeps rounding errors small and moves a
    // zero off the diagonal, as with a matrix that swaps x and y.
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // No usable pivot means the matrix counts as singular, for example a scale with a zero
    // component; the caller gets the zero matrix instead of infinities.
    if (std::fabs(a[pivot][col]) < 1e-12) return Zero();
    if (pivot != col)
      for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
    const double inv = 1.0 / a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Copied first, because the loop below overwrites a[r][col] while the factor is still
      // needed.
      const double f = a[r][col];
      if (f == 0.0) continue;
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[col][j];
    }
  }
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(a[i][j + 4]);
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  Vector3 r = MultiplyPoint3x4(p);
  float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
  // Affine matrices give w = 1 and need no division; w = 0 has no finite point, so the undivided
  // value is returned.
  if (w != 0.0f && w != 1.0f) r /= w;
  return r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

}  // namespace engine
