/*
 * Describes a sphere by centre and radius for the Collider base; each setter stores its value
 * before calling MarkChanged(), so anything that call triggers sees the new one.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c, MarkChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r, MarkChanged(); }

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
