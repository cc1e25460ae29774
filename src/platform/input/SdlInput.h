#pragma once
// Turns SDL's mouse, finger, key and game-controller events into input-state events. SDL counts y from the
// top of the window and gives fingers in 0..1 of the touch surface; the state wants pixels from the bottom
// left. Mouse events that SDL makes up from fingers are skipped (the fingers arrive themselves).
union SDL_Event;

namespace engine {

class InputState;
enum class KeyCode : int;

class SdlInput {
 public:
  // Whether the event was an input event (handled or deliberately skipped). `windowWidth` and
  // `windowHeight` are the window's size in the units of its mouse coordinates.
  static bool Handle(const SDL_Event& event, InputState& state, int windowWidth, int windowHeight);
  // KeyCode::None for keys the game has no code for. The Android back key is Escape.
  static KeyCode KeyFromSdl(int sdlKeycode);
};

}  // namespace engine
