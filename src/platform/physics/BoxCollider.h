/*
 * Holds a box's centre and size for the Collider base, whose MarkChanged each setter calls so that
 * the shape is rebuilt.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c, MarkChanged(); }
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& s) { size_ = s, MarkChanged(); }

 protected:
  std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 ShapeCenter() const override { return center_; }

 private:
  Vector3 center_;
  // Full side lengths, before the object's scale.
  Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
