#pragma once
// Base of the gesture recogniser components. Each kind (drag, pinch, tap, long press, swipe) is its
// own component with its thresholds as content fields, so one prefab holds the whole set and a game
// that leaves a kind out simply has no component for it.
//
// Recognisers do not read the input state themselves: InputSystem hands every enabled recogniser the
// frame's pointer reports in order (after the UI stage has seen each one) and then a Tick with the
// frame's unscaled time, so slow motion never stretches a long press. Thresholds are in screen
// pixels and real seconds.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/InputTouch.h"

namespace engine {

class GestureRecognizer : public Component {
 public:
  // One pointer report at `now` (unscaled seconds). Hover reports are not passed on.
  virtual void OnPointer(const PointerEvent& event, double now) = 0;
  // Once per frame after the frame's reports.
  virtual void Tick(double now) {}
  // Forgets every finger without reporting (the recogniser was disabled mid-gesture).
  virtual void Cancel() = 0;

  // The recognisers that are enabled on active objects, in the order they became so.
  static std::vector<Handle<GestureRecognizer>> Live();
  // Hands one report to every live recogniser, and a tick.
  static void FeedAll(const PointerEvent& event, double now);
  static void TickAll(double now);

  // Join and leave the live list; kinds override Cancel, not these.
  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Fingers 0..9 that are down as this recogniser saw them.
  static constexpr uint16_t Bit(int fingerId) {
    return fingerId >= 0 && fingerId < 16 ? static_cast<uint16_t>(1u << fingerId) : 0;
  }

 private:
  template <class F>
  static void ForEachLive(F&& f);
};

}  // namespace engine
