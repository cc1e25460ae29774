/*
 * Plain record of one ray hit; its raw pointers own nothing and start out null, triangleIndex at
 * -1.
 */
#pragma once
#include "platform/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  int triangleIndex = -1;
};

}  // namespace engine
