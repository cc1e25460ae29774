#pragma once
// Feeds the frame's input to its readers, first thing in every frame (the frame loop's input phase,
// before any component runs): the input state applies the queued events, then each pointer report
// goes to the UI stage (touch begin / move / end in screen pixels, the mouse's hover position) and,
// right after, to the gesture recognisers and the listeners, in order; then the recognisers tick.
// So when a recogniser reports, the stage already knows whether that finger is over the UI.
//
// The state is clamped to the stage's screen size, read each frame (the window driver keeps it equal
// to the window; headless it stays what the settings made it, 540 x 960 by default).
#include <functional>

#include "platform/input/InputTouch.h"

namespace engine {

class InputSystem {
 public:
  // Runs before the other input-phase callbacks.
  static constexpr int kFrameOrder = -1000;

  // Adds the frame-start callback; later calls do nothing. It survives Engine::Reset.
  static void Install();
  static bool isInstalled();
  // What the callback runs (tests that drive frames by hand).
  static void RunFrameStart();

  // Called with every pointer report after the stage and the recognisers have seen it (the game's
  // UI touch tracking). Returns an id for RemoveListener.
  using Listener = std::function<void(const PointerEvent&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

}  // namespace engine
