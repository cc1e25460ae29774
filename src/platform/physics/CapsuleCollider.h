/*
 * Holds a capsule's dimensions for the Collider base; each setter stores its value as given and
 * marks the shape for rebuilding.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// `height` is the full length including both caps; `direction` 0 = x, 1 = y, 2 = z.
class CapsuleCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c, MarkChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r, MarkChanged(); }
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h, MarkChanged(); }
  int direction() const { return direction_; }
  // Out-of-range values are kept here and clamped to 0..2 in BuildShape.
  void SetDirection(int d) { direction_ = d, MarkChanged(); }

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  // With the default radius of 0.5, this leaves a straight part of 1.
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
