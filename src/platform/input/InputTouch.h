#pragma once
// What one frame of pointer input looks like once the input state has applied it: the touches that
// are down and the ordered begin / move / end reports that the UI stage and the gesture recognisers
// receive. Positions are screen pixels, origin bottom left.
#include "platform/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;       // 0..9, the smallest free number when the finger went down
  Vector2 position;       // where it is now
  Vector2 deltaPosition;  // moved this frame
  TouchPhase phase = TouchPhase::Began;
};

enum class PointerEventType {
  Begin,
  Move,
  End,
  Cancel,  // the platform took the touch away (focus lost, too many fingers); never a click
  Hover,   // the mouse moved with no button down; fingerId is -1
};

struct PointerEvent {
  PointerEventType type = PointerEventType::Begin;
  int fingerId = 0;
  Vector2 position;
};

}  // namespace engine
