#pragma once
// The autopilot's finger on the platform's synthetic touch input: its presses, drags and lifts are
// queued like a real finger's and reach the UI stage, the gesture recognisers and the input manager
// at the start of the next frame.
#include <cstdint>

#include "game/autoplay/AutopilotFinger.h"

namespace game {

class InputStateFinger : public AutopilotFinger {
 public:
  static constexpr int64_t kFingerId = 1;

  void Press(engine::Vector2 screen) override;
  void Move(engine::Vector2 screen) override;
  void Release(engine::Vector2 screen) override;
};

}  // namespace game
