#pragma once
// Sits on the loose pieces of an obstacle so that the piece's body is known from the start and the
// piece takes part in contact reporting; it reacts to nothing itself.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Rigidbody.h"

namespace game {

class ObstacleCollisionHolder : public engine::Component {
 public:
  engine::Handle<engine::Rigidbody> rigid;

  void Awake() override { rigid = GetComponent<engine::Rigidbody>(); }
  void OnCollisionEnter(const engine::Collision&) override {}
};

}  // namespace game
