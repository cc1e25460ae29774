#pragma once
// Game controllers through SDL's controller API: each pad is opened when SDL reports it plugged in
// (pads present at start arrive the same way), closed when it goes, and its buttons and axes go into
// the input state in the layout of Gamepad.h. Rumble plays on every open pad that has motors.
union SDL_Event;

namespace engine {

class InputState;

class SdlGamepads {
 public:
  // Starts SDL's controller subsystem; false (logged) when it cannot start, and pads do nothing.
  static bool Start();
  // Closes every pad and stops the subsystem.
  static void Stop();
  // Controller events into `state`. True for every controller and joystick event (SDL's joystick
  // events are raw copies of the same pads and are skipped).
  static bool Handle(const SDL_Event& event, InputState& state);
  static int openCount();
  // Both motors of every open pad at `strength` (0..1) for `milliseconds`; false when none rumbled.
  static bool Rumble(float strength, int milliseconds);
};

}  // namespace engine
