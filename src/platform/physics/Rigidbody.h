#pragma once
// A simulated body. Its shape is the compound of the enabled, non-trigger colliders on its object
// and the descendants that have no nearer Rigidbody. Values set before the body joins the world
// are kept and applied when it does.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
class btTransform;

namespace engine {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  // Off: the body and every collider riding on it neither collide with nor trigger anything (a
  // kinematic rag doll posed by its animation costs no contact work); queries still find them.
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool on);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  // Stored for the renderer; the simulation itself runs on the fixed step only.
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  // In the object's local frame. The object's origin unless set.
  Vector3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vector3& c);
  Vector3 worldCenterOfMass() const;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& w);
  // Spin above this (rad/s) is cut to it, keeping the axis: when set, and after every step. Keeps
  // the solver sane when game code hands out huge spins. Default 7.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  Vector3 position() const;
  Quaternion rotation() const;
  // Kinematic bodies travel there during the next step (pushing what is in the way); dynamic
  // bodies are placed there at once.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // Linear fall-off to zero at `radius`; nothing beyond it. The blast centre is lowered by
  // `upwardsModifier` so bodies are lifted as well as pushed.
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class WheelCollider;
  void ApplySettings();
  void ClampSpin();
  // Bullet's body frame sits at the centre of mass, turned onto the principal axes of inertia.
  btTransform BodyPose(const Vector3& position, const Quaternion& rotation) const;
  void ObjectPose(const btTransform& pose, Vector3& position, Quaternion& rotation) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  Vector3 centerOfMass_;
  float maxAngularVelocity_ = 7.0f;

  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_;
  bool inWorld_ = false;
  bool hasMoveTarget_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  Vector3 syncedPosition_;
  Quaternion syncedRotation_;
  Vector3 preStepVelocity_;
  int layer_ = 0;
  // Kept by the world: the colliders of the compound, in the order they were registered, and
  // whether the compound must be made again before the next step or query.
  std::vector<Collider*> parts_;
  bool listed_ = false;
  Transform* watched_ = nullptr;  // its transform, watched while the world lists the body
  bool queued_ = false;
  bool refit_ = false;  // a part moved on the body: the compound is refitted in this update
  // Inertia per unit mass about the centre of mass along the principal axes (the body frame's
  // axes), from the compound, once code has set the centre of mass.
  bool centerOfMassSet_ = false;
  bool hasShapeInertia_ = false;
  Vector3 unitInertia_;
  bool turned_ = false;  // principal axes differ from the object's axes
  Quaternion principal_;
};

}  // namespace engine
