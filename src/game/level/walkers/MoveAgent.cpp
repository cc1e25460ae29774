/*
 * Moves an object in a straight line to a point or after a moving node. MoveTo stores the request
 * and Update carries it out frame by frame until the distance falls to endOffsetDis, then calls
 * the callback. A new MoveTo replaces the running one without calling its callback, and so does
 * Stop.
 */
#include "game/level/walkers/MoveAgent.h"

#include <utility>

#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void MoveAgent::MoveTo(const engine::Vector3& position, float moveSpeed, const engine::Vector3& offset,
                       float endOffset, std::function<void()> onComplete) {
  targetTansform.Reset();
  posOffset = offset;
  targetPos = position + offset;
  speed = moveSpeed;
  endOffsetDis = endOffset;
  onCmp = std::move(onComplete);
  isMove = true;
  curNavPathTimeOffset += 1;
}

void MoveAgent::MoveTo(engine::Transform* target, float moveSpeed, const engine::Vector3& offset,
                       float endOffset, std::function<void()> onComplete) {
  if (target == nullptr) {
    Stop();
    return;
  }
  MoveTo(target->position(), moveSpeed, offset, endOffset, std::move(onComplete));
  // Set last, because the call above clears the followed target.
  targetTansform = target;
}

void MoveAgent::Stop() {
  isMove = false;
  onCmp = nullptr;
  targetTansform.Reset();
  posOffset = engine::Vector3::zero;
}

void MoveAgent::Update() {
  if (!isMove) return;
  // If the followed node is gone, the move goes on to its last known position.
  if (engine::Transform* target = targetTansform.Get()) targetPos = target->position() + posOffset;
  engine::Transform* self = transform();
  const engine::Vector3 position = self->position();
  const engine::Vector3 toTarget = targetPos - position;
  const float distance = toTarget.magnitude();
  if (distance <= endOffsetDis) {
    // All state is cleared before the call, so the callback may start a new move without it being
    // wiped here.
    std::function<void()> done = std::move(onCmp);
    onCmp = nullptr;
    targetTansform.Reset();
    isMove = false;
    if (done) done();
    return;
  }
  const float step = speed * engine::Time::deltaTime();
  // Lands exactly on the target instead of overshooting when the step is longer than the way left.
  self->SetPosition(step >= distance ? targetPos : position + toTarget * (step / distance));
  engine::Vector3 flat = toTarget;
  flat.y = 0;
  if (flat.sqrMagnitude() > 1e-8f) {
    self->SetRotation(
        engine::Quaternion::Slerp(self->rotation(), engine::Quaternion::LookRotation(flat), kTurnFraction));
  }
}

}  // namespace game
