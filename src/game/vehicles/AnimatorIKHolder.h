#pragma once
// Sits on the robot body and passes the animation's inverse-kinematics pass on to whoever listens
// (remote weapons aim the robot's arms from it).
#include <functional>

#include "platform/core/Component.h"

namespace game {

class AnimatorIKHolder : public engine::Component {
 public:
  std::function<void(int)> onIkCall;

  void OnAnimatorIK(int layerIndex) override {
    if (onIkCall) onIkCall(layerIndex);
  }
};

}  // namespace game
