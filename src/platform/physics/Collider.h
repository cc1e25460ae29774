#pragma once
// Base of the collider shapes. A collider whose object (or an ancestor) has a Rigidbody is part of
// that body; any other collider is static. Triggers never push; they only report overlaps.
#include <cstdint>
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
  // Shape in the object's local frame with the object's scale applied, centred on `center`. Shared
  // so that identical static meshes can use one Bullet shape.
  virtual std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
  virtual Vector3 ShapeCenter() const = 0;
  virtual bool isStaticOnly() const { return false; }
  // Shape parameters changed: rebuild before the next step.
  void MarkChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  std::shared_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own object when not part of a body
  Rigidbody* body_ = nullptr;                  // the body whose compound holds the shape
  Rigidbody* rider_ = nullptr;                 // the body a separate object rides on
  int layer_ = 0;
  Vector3 syncedPosition_;
  Quaternion syncedRotation_;
  // What the world built from, so that it notices when any of it changes.
  uint64_t seq_ = 0;              // registration order: the order parts join a compound
  uint64_t chain_ = 0;            // the ancestors up to the body (or the root)
  Vector3 builtScale_;            // lossy scale the shape was made with
  Vector3 partOffset_;            // shape centre in the body object's frame (parts only)
  Quaternion partTurn_;           // shape rotation relative to the body object (parts only)
  Transform* watched_ = nullptr;  // its transform, watched while the world lists the collider
  bool movedSinceCheck_ = false;  // listed as moved since the step's hierarchy check last looked
  bool queued_ = false;           // waits in the world's list of colliders to place
  bool shapeStale_ = true;        // the next placement makes a new shape
};

}  // namespace engine
