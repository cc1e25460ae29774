/*
 * Follows one finger from touch-down to lift; finger_ is -1 while idle, and start_, last_ and
 * started_ have meaning only between a Begin and the matching End or Cancel.
 */
#include "platform/input/DragRecognizer.h"

namespace engine {

void DragRecognizer::OnPointer(const PointerEvent& e, double) {
  if (e.type == PointerEventType::Begin) {
    if (finger_ < 0) {
      finger_ = e.fingerId;
      start_ = last_ = e.position;
      started_ = false;
    }
    return;
  }
  if (e.fingerId != finger_) return;
  if (e.type == PointerEventType::Move) {
    if (!started_) {
      if (Vector2::Distance(e.position, start_) < minDistance) return;
      started_ = true;
      // Started already reported the travel from start_, so the first Updated must measure from
      // here.
      last_ = e.position;
      onDrag.Raise({GestureState::Started, e.position, e.position - start_, e.fingerId});
      return;
    }
    const Vector2 delta = e.position - last_;
    last_ = e.position;
    onDrag.Raise({GestureState::Updated, e.position, delta, e.fingerId});
    return;
  }
  // End or Cancel: a cancelled drag still ends, or whoever steers by it would never let go.
  const bool wasStarted = started_;
  const Vector2 delta = e.position - last_;
  // Reset before raising, so a handler already sees isDragging() false.
  Cancel();
  if (wasStarted) onDrag.Raise({GestureState::Ended, e.position, delta, e.fingerId});
}

void DragRecognizer::Cancel() {
  finger_ = -1;
  started_ = false;
}

}  // namespace engine
