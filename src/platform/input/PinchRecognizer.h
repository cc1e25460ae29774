#pragma once
// Two fingers changing their distance: Started once the gap has changed by minGapChange since the
// second finger went down, Updated on every move of either finger after that, Ended when either
// lifts. A third finger is ignored; after the pinch the remaining finger can pair with a new one.
#include "platform/input/GestureEvents.h"
#include "platform/input/GestureRecognizer.h"

namespace engine {

class PinchRecognizer : public GestureRecognizer {
 public:
  float minGapChange = 8.0f;  // pixels the gap must grow or shrink before a pinch starts

  GestureSignal<PinchEvent> onPinch;

  void OnPointer(const PointerEvent& event, double now) override;
  void Cancel() override;
  bool isPinching() const { return started_; }

 private:
  struct Finger {
    int id = -1;
    Vector2 position;
  };
  float Gap() const { return Vector2::Distance(a_.position, b_.position); }

  Finger a_, b_;
  bool started_ = false;
  float startGap_ = 0.0f, lastGap_ = 0.0f;
};

}  // namespace engine
