/*
 * Implements the longer vector operations for both the 2D and the 3D type: bounded steps, angles,
 * projections, spherical interpolation and damped following. They are static and keep no state;
 * SmoothDamp alone writes to an argument, the caller's velocity. RotateTowards builds on Slerp and
 * falls back to MoveTowards when a direction is missing. Lengths are tested before dividing where
 * a short input would otherwise break the result.
 */
#include "platform/core/Vector3.h"

#include "platform/core/Mathf.h"

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  Vector2 d = target - current;
  float sq = d.sqrMagnitude();
  // Squaring drops the sign, so the step is tested first: from (0, 0) to (3, 4), a step of 2 gives
  // (1.2, 1.6), while -10 moves away to (-6, -8) instead of snapping to the target.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  float den = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (den < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
  return std::acos(Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The 2D cross product supplies the turn direction: from (1, 0) to (0, 1) it is 1, giving +90;
  // swapped, it is -1, giving -90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 d = target - current;
  float sq = d.sqrMagnitude();
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float den = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (den < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Just the sign of the dot product is used, so axis need not be unit length; the angle itself is
  // not measured around axis.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  float sq = onNormal.sqrMagnitude();
  if (sq < 1e-15f) return zero;
  // Dividing by the squared length cancels the length of onNormal: (3, 4, 0) onto (2, 0, 0) gives
  // 6 / 4 = 1.5, hence (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  float sq = planeNormal.sqrMagnitude();
  // Without a usable normal nothing is removed, which matches Project returning zero: the two
  // results still add up to v.
  if (sq < 1e-15f) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sq);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
  // Needs a unit normal: (1, -1, 0) off up gives (1, 1, 0), but a normal of (0, 2, 0) would give
  // (1, 7, 0).
  return direction - normal * (2.0f * Dot(normal, direction));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  float sq = v.sqrMagnitude();
  // An infinite maxLength never passes this test, so v comes back unchanged; SmoothDamp relies on
  // that for its default speed.
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  float curMag = current.magnitude(), tgtMag = target.magnitude();
  if (curMag < 1e-6f || tgtMag < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 a = current / curMag, b = target / tgtMag;
  float angle = std::acos(Mathf::Clamp(Dot(a, b), -1.0f, 1.0f));
  float newMag = Mathf::MoveTowards(curMag, tgtMag, maxMagnitudeDelta);
  if (angle < 1e-6f) return b * newMag;
  // Turns the angle limit into a fraction of the whole turn: 0.25 allowed out of 1 radian gives
  // 0.25. The early return above keeps the divisor away from zero.
  float step = Mathf::Min(1.0f, maxRadiansDelta / angle);
  return Slerp(a, b, step).normalized() * newMag;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  float magA = a.magnitude(), magB = b.magnitude();
  if (magA < 1e-6f || magB < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 na = a / magA, nb = b / magB;
  float mag = magA + (magB - magA) * t;
  float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
  // Below about 1.8 degrees the perpendicular part of nb is too small to normalise accurately, so
  // a straight blend is used and rescaled.
  if (d > 0.9995f) return LerpUnclamped(na, nb, t).normalized() * mag;
  float theta = std::acos(d);
  Vector3 axisDir;
  // Opposite directions define no single turning plane. Crossing with right, or with up when na
  // lies mostly along x, avoids a near-parallel helper.
  if (d < -0.9995f) {
    // Opposite directions: turn about any perpendicular.
    Vector3 perp = Cross(na, std::fabs(na.x) < 0.9f ? right : up).normalized();
    axisDir = perp;
  } else {
    // Removing the part of nb along na leaves the in-plane direction at 90 degrees to na.
    axisDir = (nb - na * d).normalized();
  }
  return (na * std::cos(theta * t) + axisDir * std::sin(theta * t)) * mag;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  if (deltaTime <= 0.0f) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 goal = target;
  // Capping the distance caps the speed: maxSpeed 10 and smoothTime 0.5 chase a point at most 5
  // units away.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  Vector3 shifted = current - change;
  Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * decay;
  Vector3 result = shifted + (change + temp) * decay;
  // A positive dot product means the result went past the goal: from 0 to 10, a result of 10.5
  // gives 10 * 0.5 = 5. Stopping there prevents oscillation.
  if (Dot(goal - current, result - goal) > 0.0f) {
    result = goal;
    currentVelocity = zero;
  }
  return result;
}

}  // namespace engine
