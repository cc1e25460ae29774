#pragma once
// A quick stroke: one finger that travels at least minDistance within maxDuration, at an average
// speed of at least minSpeed. Reported once, when it lifts. A stroke shorter than a millisecond (a
// begin and an end in one injected frame) counts as one millisecond long.
#include "platform/input/GestureEvents.h"
#include "platform/input/GestureRecognizer.h"

namespace engine {

class SwipeRecognizer : public GestureRecognizer {
 public:
  float minDistance = 60.0f;  // pixels from touch-down to lift
  float maxDuration = 0.4f;   // seconds from touch-down to lift
  float minSpeed = 600.0f;    // pixels per second, averaged over the stroke

  GestureSignal<SwipeEvent> onSwipe;

  void OnPointer(const PointerEvent& event, double now) override;
  void Cancel() override;

 private:
  int finger_ = -1;
  double startTime_ = 0.0;
  Vector2 start_;
};

}  // namespace engine
