/*
 * Evaluates a smooth curve through the points and converts travelled distance into a curve
 * parameter. Set stores the points first and then samples the curve through Evaluate to fill
 * lengths_, so the table matches the stored points. ParameterAtFraction searches that table, and
 * its result goes back into Evaluate for movement at constant speed.
 */
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {

void CatmullRomPath::Set(std::span<const Vector3> points) {
  points_.clear();
  for (const Vector3& p : points) {
    // The threshold is a squared distance, so a point within about 1e-6 of the last kept one is
    // dropped.
    if (points_.empty() || (p - points_.back()).sqrMagnitude() > 1e-12f) points_.push_back(p);
  }
  lengths_.clear();
  // With fewer than two points the table stays empty and length() is 0.
  if (points_.size() < 2) return;
  int samples = (pointCount() - 1) * kSamplesPerSegment;
  lengths_.reserve(static_cast<size_t>(samples) + 1);
  lengths_.push_back(0.0f);
  Vector3 prev = points_.front();
  for (int k = 1; k <= samples; ++k) {
    Vector3 p = Evaluate(static_cast<float>(k) / static_cast<float>(samples));
    lengths_.push_back(lengths_.back() + (p - prev).magnitude());
    prev = p;
  }
}

void CatmullRomPath::Clear() {
  points_.clear();
  lengths_.clear();
}

// Beyond the ends the missing neighbour is the end point mirrored, which keeps the end tangent
// pointing along the first (last) segment.
Vector3 CatmullRomPath::Control(int i) const {
  int n = pointCount();
  if (i < 0) return points_[0] * 2.0f - points_[1];
  if (i >= n) return points_[static_cast<size_t>(n - 1)] * 2.0f - points_[static_cast<size_t>(n - 2)];
  return points_[static_cast<size_t>(i)];
}

Vector3 CatmullRomPath::Segment(int i, float t) const {
  Vector3 p0 = Control(i - 1);
  Vector3 p1 = Control(i);
  Vector3 p2 = Control(i + 1);
  Vector3 p3 = Control(i + 2);
  float t2 = t * t;
  float t3 = t2 * t;
  // At t = 0 this reduces to p1 and at t = 1 to p2, so neighbouring segments meet at the shared
  // point.
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Vector3 CatmullRomPath::Evaluate(float u) const {
  if (points_.empty()) return Vector3::zero;
  if (points_.size() == 1) return points_[0];
  int segments = pointCount() - 1;
  u = std::clamp(u, 0.0f, 1.0f);
  if (u >= 1.0f) return points_.back();
  // The whole part picks the segment and the rest is the position in it: with 4 points, u = 0.5
  // gives x = 1.5, segment 1 at t = 0.5.
  float x = u * static_cast<float>(segments);
  int i = std::min(static_cast<int>(x), segments - 1);
  return Segment(i, x - static_cast<float>(i));
}

float CatmullRomPath::ParameterAtFraction(float s) const {
  s = std::clamp(s, 0.0f, 1.0f);
  float total = length();
  if (lengths_.size() < 2 || total <= 0.0f) return s;
  float target = s * total;
  // Finds the first entry not below the target, then interpolates from the one before. With a
  // shortened table 0, 2, 6 and s = 0.5, the target is 3, k is 2, f is 0.25 and the result is 1.25
  // / 2 = 0.625.
  auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
  if (it == lengths_.begin()) return 0.0f;
  if (it == lengths_.end()) return 1.0f;
  size_t k = static_cast<size_t>(it - lengths_.begin());
  float a = lengths_[k - 1];
  float b = lengths_[k];
  float f = b > a ? (target - a) / (b - a) : 0.0f;
  return (static_cast<float>(k - 1) + f) / static_cast<float>(lengths_.size() - 1);
}

}  // namespace engine
