/*
 * Steers a rigid body by blending its velocity towards the target point. SetTarget and Stop switch
 * between moving and braking by setting drag and the stop flag, and LateUpdate acts on that flag
 * each frame. There is no arrival test: the body is steered until Stop is called.
 */
#include "game/level/walkers/RigidBodyMoveAgent.h"

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace game {

engine::Rigidbody* RigidBodyMoveAgent::body() {
  // Looked up again while the handle is empty, so SetTarget and Stop also work before Awake.
  if (!ridBody) ridBody = GetComponent<engine::Rigidbody>();
  return ridBody.Get();
}

void RigidBodyMoveAgent::Awake() { ridBody = GetComponent<engine::Rigidbody>(); }

void RigidBodyMoveAgent::SetTarget(const engine::Vector3& position) {
  if (engine::Rigidbody* rb = body()) rb->SetDrag(kMoveDrag);
  stop = false;
  target = position;
}

void RigidBodyMoveAgent::UseRadiusLimit(engine::Transform* reference, float limit) {
  radiusLimitRefTransform = reference;
  radiusLimit = limit;
}

void RigidBodyMoveAgent::Stop() {
  stop = true;
  if (engine::Rigidbody* rb = body()) {
    rb->SetDrag(kStopDrag);
    rb->SetVelocity(engine::Vector3::zero);
  }
}

void RigidBodyMoveAgent::LateUpdate() {
  engine::Rigidbody* rb = body();
  if (rb == nullptr) return;
  if (stop) {
    rb->SetVelocity(rb->velocity() * 0.1f);
    return;
  }
  if (engine::Transform* reference = radiusLimitRefTransform.Get(); reference && radiusLimit > 0.1f) {
    const engine::Vector3 centre = reference->position();
    const engine::Vector3 away = target - centre;
    // Overwrites the stored target with a random point on the same bearing. With a limit of 10, a
    // target 25 away is pulled to somewhere between 0 and 10.
    if (away.magnitude() >= radiusLimit)
      target = centre + away.normalized() * engine::Random::Range(0.0f, radiusLimit);
  }
  const float dt = engine::Time::deltaTime();
  engine::Transform* self = transform();
  const engine::Vector3 toTarget = target - self->position();
  const engine::Vector3 velocity = rb->velocity();
  // Closes part of the gap to a velocity of twice speed: at dt 0.02 it is 10 percent per frame,
  // and from dt 0.2 on the whole gap.
  rb->SetVelocity(velocity +
                  (toTarget.normalized() * (2.0f * speed) - velocity) * engine::Mathf::Clamp01(5.0f * dt));
  // At the target there is no direction left to face, so the rotation is kept.
  if (toTarget.sqrMagnitude() > 1e-8f) {
    self->SetRotation(
        engine::Quaternion::Lerp(self->rotation(), engine::Quaternion::LookRotation(toTarget), 3.0f * dt));
  }
}

}  // namespace game
