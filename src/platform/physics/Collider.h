#pragma once
// Base of the collider shapes. A collider whose object (or an ancestor) has a Rigidbody is part of
// that body; any other collider is static. Triggers never push; they only report overlaps.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // The body this collider belongs to, null when static (or a trigger/mesh, which stay separate).
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape; empty at the object's position until the world has built it.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Shape in the object's local frame with the object's scale applied, centred on `center`.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
  virtual Vector3 ShapeCenter() const = 0;
  virtual bool isStaticOnly() const { return false; }
  // Shape parameters changed: rebuild before the next step.
  void MarkChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object when not part of a body
  Rigidbody* body_ = nullptr;                  // set by the world at each rebuild
  int layer_ = 0;
  Vector3 syncedPosition_;
  Quaternion syncedRotation_;
};

}  // namespace engine
