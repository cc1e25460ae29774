#pragma once
// A Catmull-Rom spline through a list of points: the curve passes through every point, with
// tangents taken from the neighbours. Arc length is tabulated when the points are set, so a
// constant-speed walk along the path costs a binary search per evaluation and no allocation.
#include <span>
#include <vector>

#include "platform/core/Vector3.h"

namespace engine {

class CatmullRomPath {
 public:
  // Replaces the points, keeping the storage of earlier paths. Repeated consecutive points count
  // once: a segment of zero length carries no path and would only make the curve loop on itself.
  void Set(std::span<const Vector3> points);
  void Clear();

  bool empty() const { return points_.empty(); }
  int pointCount() const { return static_cast<int>(points_.size()); }
  const Vector3& point(int i) const { return points_[static_cast<size_t>(i)]; }
  // Approximate arc length (sampled).
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

  // u in [0, 1] spread evenly over the segments: every segment takes the same share of u.
  Vector3 Evaluate(float u) const;
  // s in [0, 1] is the travelled fraction of the arc length.
  Vector3 EvaluateByLength(float s) const { return Evaluate(ParameterAtFraction(s)); }
  // The u at which the travelled length reaches fraction s of the whole.
  float ParameterAtFraction(float s) const;

 private:
  static constexpr int kSamplesPerSegment = 16;

  Vector3 Control(int i) const;
  Vector3 Segment(int i, float t) const;

  std::vector<Vector3> points_;
  // Cumulative length at u = k / (segments * kSamplesPerSegment), starting with 0.
  std::vector<float> lengths_;
};

}  // namespace engine
