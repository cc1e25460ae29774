#pragma once
// A quick touch: one finger down and up within maxDuration, never more than maxMovement from where it
// went down, with no other finger on the screen meanwhile. Reported when it lifts.
#include "platform/input/GestureEvents.h"
#include "platform/input/GestureRecognizer.h"

namespace engine {

class TapRecognizer : public GestureRecognizer {
 public:
  float maxDuration = 0.25f;  // seconds from down to up
  float maxMovement = 15.0f;  // pixels from the touch-down point

  GestureSignal<TapEvent> onTap;

  void OnPointer(const PointerEvent& event, double now) override;
  void Cancel() override;

 private:
  uint16_t down_ = 0;  // fingers down
  int finger_ = -1;
  bool valid_ = false;
  double startTime_ = 0.0;
  Vector2 start_;
};

}  // namespace engine
