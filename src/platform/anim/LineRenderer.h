#pragma once
// A polyline for the renderer: points in world space (or in the object's space when
// useWorldSpace is off), a width and a colour from start to end.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/LiveRegistry.h"
#include "platform/core/Vector3.h"

namespace engine {

class LineRenderer : public Component {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with zero points or cuts the tail.
  void SetPositionCount(int count) { positions_.resize(count > 0 ? count : 0); }
  // Out-of-range indices are ignored / read as zero.
  void SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[index] = p;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[index] : Vector3::zero;
  }
  void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  const std::vector<Vector3>& positions() const { return positions_; }

  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::white;
  Color endColor = Color::white;

  void OnEnable() override { LiveRegistry<LineRenderer>::Add(this, liveSlot_); }
  void OnDisable() override { LiveRegistry<LineRenderer>::Remove(liveSlot_, &LineRenderer::liveSlot_); }

 private:
  int liveSlot_ = -1;
  std::vector<Vector3> positions_;
};

}  // namespace engine
