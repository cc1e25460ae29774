/*
 * Builds rotations from Euler angles, an axis and angle, or directions, reads them back, and
 * blends or applies them. Callers work in degrees, while the trigonometry runs on half angles in
 * radians. Degenerate input such as a zero axis or direction yields identity instead of NaN.
 * Because q and -q are one rotation, the angle and blending code picks the sign that gives the
 * shorter way.
 */
#include "platform/core/Quaternion.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {
namespace {

// fmod keeps the sign of its input, so -90 needs the added turn to become 270. A tiny negative
// such as -1e-9 ends just under 360 in double but rounds to 360.0f, hence the last check that
// keeps the range [0, 360).
float WrapDegrees(double degrees) {
  double v = std::fmod(degrees, 360.0);
  if (v < 0.0) v += 360.0;
  float f = static_cast<float>(v);
  return f >= 360.0f ? 0.0f : f;
}

// Rotation whose basis vectors (the matrix columns) are x, y, z; the basis must be orthonormal.
Quaternion FromBasis(const Vector3& x, const Vector3& y, const Vector3& z) {
  const float m00 = x.x, m10 = x.y, m20 = x.z;
  const float m01 = y.x, m11 = y.y, m21 = y.z;
  const float m02 = z.x, m12 = z.y, m22 = z.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times one component, chosen so that the divisor stays well away
  // from zero. A half turn about y has diagonal (-1, 1, -1) and trace -1, so the m11 branch runs:
  // s = 4 and q = (0, 1, 0, 0).
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::normalized() const {
  float mag = std::sqrt(Dot(*this, *this));
  if (mag < 1e-12f) return identity;
  return {x / mag, y / mag, z / mag, w / mag};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  const double hx = ex * (3.14159265358979323846 / 360.0);
  const double hy = ey * (3.14159265358979323846 / 360.0);
  const double hz = ez * (3.14159265358979323846 / 360.0);
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz expanded.
  const double qxz_x = sx * cz, qxz_y = -sx * sz, qxz_z = cx * sz, qxz_w = cx * cz;  // qx * qz
  const double rx = cy * qxz_x + sy * qxz_z;
  const double ry = cy * qxz_y + sy * qxz_w;
  const double rz = cy * qxz_z - sy * qxz_x;
  const double rw = cy * qxz_w - sy * qxz_y;
  return {static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz), static_cast<float>(rw)};
}

Vector3 Quaternion::eulerAngles() const { return EulerAngles(7u); }

Vector3 Quaternion::EulerAngles(unsigned wanted) const {
  const double qx = x, qy = y, qz = z, qw = w;
  const double n = qx * qx + qy * qy + qz * qz + qw * qw;
  // Scaling by 2 / n keeps the matrix terms right for a quaternion that is not unit length; a zero
  // one gives all angles 0.
  const double s = n > 0.0 ? 2.0 / n : 0.0;
  // Rotation matrix of Y * X * Z: m12 = -sin(x), m02/m22 give y, m10/m11 give z.
  const double m12 = s * (qy * qz - qw * qx);
  const double sinX = -m12;
  double ax = 0.0, ay = 0.0, az = 0.0;
  // Beyond about 89.92 degrees of pitch the atan2 arguments below shrink towards zero, and y and z
  // turn about the same axis.
  if (std::fabs(sinX) < 0.999999) {
    if (wanted & 1u) ax = std::asin(sinX);
    if (wanted & 2u) ay = std::atan2(s * (qx * qz + qw * qy), 1.0 - s * (qx * qx + qy * qy));
    if (wanted & 4u) az = std::atan2(s * (qx * qy + qw * qz), 1.0 - s * (qx * qx + qz * qz));
  } else {
    // Looking straight up or down: z folds into y.
    ax = sinX > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
    if (wanted & 2u) ay = std::atan2(-s * (qx * qz - qw * qy), 1.0 - s * (qy * qy + qz * qz));
  }
  constexpr double r2d = 180.0 / 3.14159265358979323846;
  return {wanted & 1u ? WrapDegrees(ax * r2d) : 0.0f, wanted & 2u ? WrapDegrees(ay * r2d) : 0.0f,
          wanted & 4u ? WrapDegrees(az * r2d) : 0.0f};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = normalized();
  // Flipping to the twin with w >= 0 keeps the angle within [0, 180]: 270 degrees about up is
  // reported as 90 about down.
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
  angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  axis = s < 1e-6f ? Vector3::right : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity;
  const double half = angle * (3.14159265358979323846 / 360.0);
  const float s = static_cast<float>(std::sin(half));
  return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vector3 z = forward.normalized();
  if (z.sqrMagnitude() == 0.0f) return identity;
  Vector3 x = Vector3::Cross(upwards, z);
  // A zero `upwards`, or one parallel to z, defines no right vector, so the shortest turn from
  // forward decides the roll.
  if (x.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, z);
  x.Normalize();
  Vector3 y = Vector3::Cross(z, x);
  return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
  Vector3 a = fromDirection.normalized(), b = toDirection.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
  float d = Vector3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return identity;
  // Opposite directions have no usable cross product, and a half turn about any perpendicular axis
  // will do. `right` cannot supply one when a lies along it, so `up` steps in.
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  // The cross product has length sin(angle), which with 1 + cos(angle) is the half-angle
  // quaternion up to scale. At 90 degrees both are 1, and normalizing makes each 0.7071.
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n < 1e-20f) return identity;
  // Dividing by the squared length makes this a true inverse for non-unit quaternions too.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The cap keeps rounding from pushing acos out of its domain. Differences below about 0.16
  // degrees read as exactly 0, which RotateTowards tests for.
  float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
  Quaternion b = b0;
  float d = Dot(a, b);
  if (d < 0.0f) {
    d = -d;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa, wb;
  // With under about 1.8 degrees between the quaternions sinTheta nears zero, so linear weights
  // replace the division; the final normalize restores the length.
  if (d > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(d);
    float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
      .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  float wa = 1.0f - t, wb = t * sign;
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
      .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Snaps onto the target and avoids dividing by zero. Otherwise 30 of 90 degrees gives t = 1/3,
  // and a negative step turns away from the target.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v + 2w(u x v) + 2u x (u x v), with u the vector part.
  const Vector3 u(x, y, z);
  // Holds for unit quaternions only. For 90 degrees about y and v = (0, 0, 1), t * w adds (1, 0,
  // 0) and the last cross product cancels v, leaving (1, 0, 0).
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

}  // namespace engine
