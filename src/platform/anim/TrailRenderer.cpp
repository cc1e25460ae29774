/*
 * Keeps a time-ordered list of points behind an object. Step advances the clock, drops expired
 * points and may append the current position, and GetPosition turns a stored point back into world
 * space.
 */
#include "platform/anim/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero;
  Transform* root = rootNode.Get();
  return root ? root->TransformPoint(points_[index].position) : points_[index].position;
}

void TrailRenderer::Step(float deltaTime) {
  clock_ += std::max(deltaTime, 0.0f);
  const float cutoff = clock_ - time;
  // The clock never runs backwards, so everything before the first live point has expired.
  auto firstLive =
      std::find_if(points_.begin(), points_.end(), [cutoff](const Point& p) { return p.time >= cutoff; });
  points_.erase(points_.begin(), firstLive);
  if (!emitting || !gameObject()) return;
  Vector3 here = transform()->position();
  if (Transform* root = rootNode.Get()) here = root->InverseTransformPoint(here);
  if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, clock_});
}

void TrailRenderer::LateUpdate() { Step(Time::deltaTime()); }

}  // namespace engine
