#pragma once
// A ray-cast wheel that drives the Rigidbody above it. The model is written down in README.md.
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace engine {

class Rigidbody;

class WheelCollider final : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  Vector3 center;  // suspension top, object's local space
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring;
  float mass = 20.0f;
  float wheelDampingRate = 0.25f;
  float forceAppPointDistance = 0.0f;
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  float steerAngle = 0.0f;  // degrees about the object's up
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  // Wheel centre and rotation, steering and spin included.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  float rpm() const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // Run by the world in each fixed step, before the body is integrated.
  void Simulate(float dt);

 private:
  friend class PhysicsWorld;
  // Set by the world for the length of one step (hooks never run inside it): the body and how many
  // enabled wheels share its weight. Outside a step both are found again.
  Rigidbody* stepBody_ = nullptr;
  int stepWheels_ = 0;
  bool grounded_ = false;
  WheelHit hit_;
  float compression_ = 0.0f;      // 0 … suspensionDistance
  float angularVelocity_ = 0.0f;  // rad/s about the axle
  float spinDegrees_ = 0.0f;
};

}  // namespace engine
