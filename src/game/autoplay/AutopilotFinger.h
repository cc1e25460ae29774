#pragma once
// The autopilot's one finger: where it presses, drags and lifts, in screen pixels (origin bottom
// left). The headless run binds it to the platform's synthetic touch input, so the game sees the
// same touches a player's finger makes; tests may bind it to a recorder.
#include "platform/core/Vector2.h"

namespace game {

class AutopilotFinger {
 public:
  virtual ~AutopilotFinger() = default;
  virtual void Press(engine::Vector2 screen) = 0;
  virtual void Move(engine::Vector2 screen) = 0;
  virtual void Release(engine::Vector2 screen) = 0;
};

}  // namespace game
