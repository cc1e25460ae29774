#pragma once
// What the contact hooks receive. Built fresh for every call; keep nothing from it across frames
// except through handles.
#include <vector>

#include "platform/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;           // points from the other collider towards this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other's body, null for a static collider
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // Velocity of the other relative to this one just before the step, so impacts read full speed.
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int i) const { return contacts.at(i); }
};

}  // namespace engine
