#pragma once
// One finger moving: Started once it is minDistance away from where it went down, Updated on every
// move after that, Ended when it lifts (or the platform cancels it). It follows the finger that went
// down while it was idle; other fingers do not disturb it, so a pinch and a drag may run together
// (the game decides which it honours).
#include "platform/input/GestureEvents.h"
#include "platform/input/GestureRecognizer.h"

namespace engine {

class DragRecognizer : public GestureRecognizer {
 public:
  float minDistance = 10.0f;  // pixels from the touch-down point before a drag starts

  GestureSignal<DragEvent> onDrag;

  void OnPointer(const PointerEvent& event, double now) override;
  void Cancel() override;
  bool isDragging() const { return started_; }

 private:
  int finger_ = -1;
  bool started_ = false;
  Vector2 start_, last_;
};

}  // namespace engine
