/*
 * Judges a stroke only when its finger lifts, from the start point and time saved at touch-down;
 * the path between does not matter. Other fingers are ignored meanwhile.
 */
#include "platform/input/SwipeRecognizer.h"

#include <algorithm>

namespace engine {

void SwipeRecognizer::OnPointer(const PointerEvent& e, double now) {
  if (e.type == PointerEventType::Begin) {
    if (finger_ < 0) {
      finger_ = e.fingerId;
      startTime_ = now;
      start_ = e.position;
    }
    return;
  }
  if (e.fingerId != finger_ || e.type == PointerEventType::Move || e.type == PointerEventType::Hover) return;
  finger_ = -1;
  if (e.type == PointerEventType::Cancel) return;
  const Vector2 move = e.position - start_;
  const double seconds = std::max(now - startTime_, 0.001);
  const float distance = move.magnitude();
  const auto speed = static_cast<float>(distance / seconds);
  // By default, 100 pixels in 0.2 s pass the distance and time limits but fail on speed, at 500
  // pixels per second.
  if (distance < minDistance || seconds > maxDuration + 1e-6 || speed < minSpeed) return;
  onSwipe.Raise({e.position, move, speed, e.fingerId});
}

void SwipeRecognizer::Cancel() { finger_ = -1; }

}  // namespace engine
