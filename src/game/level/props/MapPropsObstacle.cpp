/*
 * Turns a resting stack into loose bodies on waking and reports a removal z further ahead.
 */
#include "game/level/props/MapPropsObstacle.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

// At local z 100 this reports 250, so with a DestroyRange of 25 removal waits until the host is
// beyond 275.
float MapPropsObstacle::localZ() const { return MapProps::localZ() + kExtraKeepDistance; }

void MapPropsObstacle::Enter() {
  SetRunning(true);
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) {
    body->SetIsKinematic(false);
    body->SetMass(kPieceMass);
  }
  for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true))
    collider->SetIsTrigger(false);
}

}  // namespace game
