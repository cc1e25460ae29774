/*
 * Marks a touch as a possible tap when it lands, lets movement or a second finger spoil it, and
 * decides when the finger lifts.
 */
#include "platform/input/TapRecognizer.h"

namespace engine {

void TapRecognizer::OnPointer(const PointerEvent& e, double now) {
  switch (e.type) {
    case PointerEventType::Begin:
      if (down_ == 0) {
        finger_ = e.fingerId;
        valid_ = true;
        startTime_ = now;
        start_ = e.position;
      } else {
        // The first finger's tap is spoiled too, and no new one can begin until down_ is empty
        // again.
        valid_ = false;  // two fingers make no tap
      }
      down_ |= Bit(e.fingerId);
      return;
    case PointerEventType::Move:
      if (e.fingerId == finger_ && Vector2::Distance(e.position, start_) > maxMovement) valid_ = false;
      return;
    case PointerEventType::End:
    case PointerEventType::Cancel: {
      down_ &= static_cast<uint16_t>(~Bit(e.fingerId));
      if (e.fingerId != finger_) return;
      // The distance is checked again because the lift may report a position that no Move did.
      const bool tap = e.type == PointerEventType::End && valid_ && now - startTime_ <= maxDuration + 1e-6 &&
                       Vector2::Distance(e.position, start_) <= maxMovement;
      finger_ = -1;
      valid_ = false;
      if (tap) onTap.Raise({e.position, e.fingerId});
      return;
    }
    case PointerEventType::Hover:
      return;
  }
}

void TapRecognizer::Cancel() {
  down_ = 0;
  finger_ = -1;
  valid_ = false;
}

}  // namespace engine
