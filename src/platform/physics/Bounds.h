/*
 * Stores a box as centre and half-size and works out its corners on demand for the containment and
 * overlap tests.
 */
#pragma once
#include "platform/core/Vector3.h"

namespace engine {

// Axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  // Half the side lengths: (1, 2, 3) gives a box of 2 by 4 by 6.
  Vector3 extents;

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  // Boxes that only touch also count.
  bool Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
};

}  // namespace engine
