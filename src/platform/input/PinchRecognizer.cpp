/*
 * Keeps two finger slots and turns the distance between them into pinch events. OnPointer fills a_
 * first, then b_, and measures the gap only while both are taken.
 */
#include "platform/input/PinchRecognizer.h"

#include <cmath>

namespace engine {

void PinchRecognizer::OnPointer(const PointerEvent& e, double) {
  switch (e.type) {
    case PointerEventType::Begin:
      if (a_.id < 0) {
        a_ = {e.fingerId, e.position};
      } else if (b_.id < 0 && e.fingerId != a_.id) {
        b_ = {e.fingerId, e.position};
        startGap_ = lastGap_ = Gap();
        started_ = false;
      }
      return;
    case PointerEventType::Move: {
      Finger* f = e.fingerId == a_.id ? &a_ : e.fingerId == b_.id ? &b_ : nullptr;
      if (!f) return;
      f->position = e.position;
      if (a_.id < 0 || b_.id < 0) return;
      const float gap = Gap();
      if (!started_) {
        // With a starting gap of 100 and the default 8, a gap of 107 is ignored and 109 raises
        // Started with a change of 9. A following 112 raises Updated with 3.
        if (std::fabs(gap - startGap_) < minGapChange) return;
        started_ = true;
        lastGap_ = gap;
        onPinch.Raise({GestureState::Started, gap, gap - startGap_});
        return;
      }
      const float delta = gap - lastGap_;
      lastGap_ = gap;
      onPinch.Raise({GestureState::Updated, gap, delta});
      return;
    }
    case PointerEventType::End:
    case PointerEventType::Cancel: {
      if (e.fingerId != a_.id && e.fingerId != b_.id) return;
      const bool wasStarted = started_;
      started_ = false;
      // The remaining finger moves to a_, leaving b_ free for the next touch.
      if (e.fingerId == a_.id) a_ = b_;
      b_ = {};
      if (wasStarted) onPinch.Raise({GestureState::Ended, lastGap_, 0.0f});
      return;
    }
    case PointerEventType::Hover:
      return;
  }
}

void PinchRecognizer::Cancel() {
  a_ = b_ = {};
  started_ = false;
}

}  // namespace engine
