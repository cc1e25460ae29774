/*
 * Follows one finger through OnPointer and relies on regular Tick calls to notice that the hold
 * has lasted long enough, since a still finger need not send events. Both must be given times from
 * the same clock.
 */
#include "platform/input/LongPressRecognizer.h"

namespace engine {

void LongPressRecognizer::OnPointer(const PointerEvent& e, double now) {
  switch (e.type) {
    case PointerEventType::Begin:
      // A second finger neither starts a press nor spoils the one being timed.
      if (down_ == 0 && finger_ < 0) {
        finger_ = e.fingerId;
        started_ = failed_ = false;
        startTime_ = now;
        start_ = position_ = e.position;
      }
      down_ |= Bit(e.fingerId);
      return;
    case PointerEventType::Move:
      if (e.fingerId != finger_) return;
      position_ = e.position;
      if (started_) {
        onLongPress.Raise({GestureState::Updated, e.position, e.fingerId});
      } else if (Vector2::Distance(e.position, start_) > maxMovement) {
        // Moving back does not revive the press; a new touch is needed.
        failed_ = true;
      }
      return;
    case PointerEventType::End:
    case PointerEventType::Cancel: {
      down_ &= static_cast<uint16_t>(~Bit(e.fingerId));
      if (e.fingerId != finger_) return;
      // Remembered because the state is reset before handlers run.
      const bool wasStarted = started_;
      finger_ = -1;
      started_ = failed_ = false;
      if (wasStarted) onLongPress.Raise({GestureState::Ended, e.position, e.fingerId});
      return;
    }
    case PointerEventType::Hover:
      return;
  }
}

void LongPressRecognizer::Tick(double now) {
  if (finger_ < 0 || started_ || failed_) return;
  // The tolerance absorbs frame times such as 1/60 that sum to just under the duration.
  if (now - startTime_ + 1e-6 < duration) return;
  started_ = true;
  onLongPress.Raise({GestureState::Started, position_, finger_});
}

// Forgets the touch without raising Ended, even after Started.
void LongPressRecognizer::Cancel() {
  down_ = 0;
  finger_ = -1;
  started_ = failed_ = false;
}

}  // namespace engine
