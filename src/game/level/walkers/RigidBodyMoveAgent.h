#pragma once
// Steers its rigid body towards a target point by velocity, turning to face it, optionally kept
// within a radius of a reference node; stopped, it brakes hard. Runs after every frame.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class RigidBodyMoveAgent : public engine::Component {
 public:
  static constexpr float kStopDrag = 111111110.0f;
  static constexpr float kMoveDrag = 0.3f;

  float speed = 1;
  float stopDistance = 0.5f;  // kept for content; nothing reads it
  bool stop = true;
  engine::Vector3 target;
  engine::Handle<engine::Rigidbody> ridBody;
  float radiusLimit = -1;  // off unless above 0.1
  engine::Handle<engine::Transform> radiusLimitRefTransform;

  void SetTarget(const engine::Vector3& position);
  void UseRadiusLimit(engine::Transform* reference, float limit);
  void Stop();

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Rigidbody* body();
};

}  // namespace game
