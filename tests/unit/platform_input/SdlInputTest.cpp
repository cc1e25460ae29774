// SDL's events as the window driver hands them over: origin top left, fingers in 0..1, mouse copies
// of fingers, key repeats and the Android back key.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/input/SdlInput.h"

namespace engine {
namespace {

// The window size turns SDL's coordinates into the game's: y is counted from the bottom, and
// finger fractions are multiplied by the size.
constexpr int kWidth = 540, kHeight = 960;

// SDL puts the mouse's id in which; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from
// a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// The default device is just an ordinary touch id; it must differ from SDL_MOUSE_TOUCHID, which
// marks a finger made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // True means that the event was recognised, not that it changed the state: the skipped copies
  // below pass this check too.
  void Send(const SDL_Event& e) { EXPECT_TRUE(SdlInput::Handle(e, state, kWidth, kHeight)); }
  // Each test has its own state, so no button or key carries over between tests.
  InputState state;
};

TEST_F(SdlInputTest, MouseAndFingersArriveBottomLeftInPixels) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0));
  state.BeginFrame();
  EXPECT_EQ(state.pointerPosition(), Vector2(10, 960));
  Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 0));
  Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
  state.BeginFrame();
  // The mouse touch ended in this frame and is still listed, so the finger comes second. A frame
  // later it has moved up to index 0.
  ASSERT_EQ(state.touchCount(), 2);
  // 0.5 * 540 = 270 across, and 960 - 0.25 * 960 = 720 up.
  EXPECT_EQ(state.GetTouch(1).position, Vector2(270, 720));
  // 1.2 of the height would be 192 px below the window; the position is held at 0.
  Send(Finger(SDL_FINGERMOTION, 1, 0.5f, 1.2f));  // dragged off the window's bottom edge
  state.BeginFrame();
  EXPECT_EQ(state.GetTouch(0).position, Vector2(270, 0));
}

TEST_F(SdlInputTest, CopiesOfOneDeviceAsTheOtherAreSkipped) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  state.BeginFrame();
  EXPECT_EQ(state.touchCount(), 0);
  EXPECT_FALSE(state.GetMouseButton(0));
}

// The Android back key and Escape share one code, and a key without a counterpart maps to None.
TEST_F(SdlInputTest, KeysMapToTheGamesCodes) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode code;
  } cases[] = {
      {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_q, KeyCode::Q},
      {SDLK_7, KeyCode::Alpha7},       {SDLK_F12, KeyCode::F12},       {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_CAPSLOCK, KeyCode::None}};
  for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyFromSdl(c.sdl), c.code) << c.sdl;

  Send(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
  state.BeginFrame();
  EXPECT_TRUE(state.GetKeyDown(KeyCode::Escape));
  // The release and the late repeat fall into one frame, so a repeat taken as a press would show
  // as a key down beside the key up.
  Send(KeyEvent(SDL_KEYUP, SDLK_AC_BACK));
  Send(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK, 1));  // a repeat arriving late is no new press
  state.BeginFrame();
  EXPECT_TRUE(state.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(state.GetKeyDown(KeyCode::Escape));
  SDL_Event other{};
  other.type = SDL_WINDOWEVENT;
  // Called directly because Send expects true, while an event that is not input is refused with
  // false.
  EXPECT_FALSE(SdlInput::Handle(other, state, kWidth, kHeight));
}

}  // namespace
}  // namespace engine
