#pragma once
// A ribbon behind a moving object: while emitting, the object's world position is recorded every
// frame it has moved at least minVertexDistance; points older than `time` seconds are dropped.
// Sampled in LateUpdate, after this frame's movement and animation.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/LiveRegistry.h"
#include "platform/core/Vector3.h"

namespace engine {

class Transform;

class TrailRenderer : public Component {
 public:
  struct Point {
    Vector3 position;   // in rootNode's space when it is set, else world
    float time = 0.0f;  // trail clock when recorded
  };

  bool emitting = true;
  float time = 5.0f;  // seconds a point lives
  float minVertexDistance = 0.1f;
  // When set, the trail is kept in this node's space and travels with it (a weapon's trail rides
  // along with its car instead of being left on the road).
  Handle<Transform> rootNode;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white;
  Color endColor = Color::white;

  int positionCount() const { return static_cast<int>(points_.size()); }
  // World position of a point; zero out of range.
  Vector3 GetPosition(int index) const;
  const std::vector<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }

  // Advances the trail clock by `deltaTime`, drops old points and records one (called each frame).
  void Step(float deltaTime);
  void LateUpdate() override;

  void OnEnable() override { LiveRegistry<TrailRenderer>::Add(this, liveSlot_); }
  void OnDisable() override { LiveRegistry<TrailRenderer>::Remove(liveSlot_, &TrailRenderer::liveSlot_); }

 private:
  int liveSlot_ = -1;
  std::vector<Point> points_;  // oldest first
  float clock_ = 0.0f;
};

}  // namespace engine
