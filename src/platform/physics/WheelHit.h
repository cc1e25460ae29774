#pragma once
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace engine {

class Collider;

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0.0f;  // suspension force along the normal (N)
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  // The wheel keeps its hit from one fixed step to the next, across frames that have none, so the
  // ground is held weakly: it reads null once that collider is destroyed.
  Handle<Collider> collider;
};

}  // namespace engine
