#pragma once
// A finger held still: Started once it has stayed within maxMovement of its touch-down point for
// `duration`, then Updated when it moves and Ended when it lifts. Only a finger that went down on an
// empty screen counts.
#include "platform/input/GestureEvents.h"
#include "platform/input/GestureRecognizer.h"

namespace engine {

class LongPressRecognizer : public GestureRecognizer {
 public:
  float duration = 0.6f;      // seconds held before the press is long
  float maxMovement = 15.0f;  // pixels it may wander before that

  GestureSignal<LongPressEvent> onLongPress;

  void OnPointer(const PointerEvent& event, double now) override;
  void Tick(double now) override;
  void Cancel() override;

 private:
  uint16_t down_ = 0;
  int finger_ = -1;
  bool started_ = false, failed_ = false;
  double startTime_ = 0.0;
  Vector2 start_, position_;
};

}  // namespace engine
