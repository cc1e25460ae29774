#pragma once
// Moves its object to a point or after a node at a set speed, turning towards where it goes, and
// reports arrival once. The platform has no navigation mesh, so the mover goes in a straight line;
// the repath fields are kept for content and for a path-finding agent later.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

class MoveAgent : public engine::Component {
 public:
  static constexpr float kTurnFraction = 0.3f;  // of the remaining turn, per frame

  std::function<void()> onCmp;  // called once on arrival
  engine::Vector3 targetPos;
  engine::Handle<engine::Transform> targetTansform;  // followed when set
  float speed = 1;                                   // units per second
  float endOffsetDis = 0;                            // arrival distance
  bool isMove = false;
  engine::Vector3 posOffset;  // added to the target
  float navRepathTime = 0;    // seconds between path refreshes
  float curNavPathTimeOffset = 0;
  bool obstacleAvoidance = false;

  void MoveTo(const engine::Vector3& position, float moveSpeed, const engine::Vector3& offset,
              float endOffset, std::function<void()> onComplete);
  void MoveTo(engine::Transform* target, float moveSpeed, const engine::Vector3& offset, float endOffset,
              std::function<void()> onComplete);
  void Stop();
  void ToggleObstacle(bool on) { obstacleAvoidance = on; }

  void Update() override;
  void OnDisable() override { Stop(); }
};

}  // namespace game
