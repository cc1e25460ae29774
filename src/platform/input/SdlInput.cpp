/*
 * Translates SDL window events into the input state's pointer and key calls. Controller events are
 * offered to SdlGamepads first; what remains is sorted into mouse, finger and keyboard, with
 * positions flipped to a bottom-left origin on the way. SDL can report one physical action as both
 * mouse and touch, so the synthetic copy is dropped in each direction.
 */
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/input/SdlGamepads.h"

namespace engine {
namespace {

// SDL numbers the middle button before the right one, so the values cannot simply be shifted.
// Extra side buttons give -1.
int ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// One id per finger across touch devices: the device in the high bits, the finger in the low ones.
int64_t FingerKey(SDL_TouchID device, SDL_FingerID finger) {
  // Shifted as unsigned, since a large device id may push bits off the top. Device 1 with finger 3
  // gives 1048576 ^ 3 = 1048579.
  return static_cast<int64_t>((static_cast<uint64_t>(device) << 20) ^ static_cast<uint64_t>(finger));
}

}  // namespace

// Letters, digits and F1 to F12 are consecutive in both SDL's numbering and ours, so an offset
// from the first of each is enough: SDLK_c is 2 past SDLK_a and becomes 97 + 2, KeyCode::C. Keys
// with no counterpart give None.
KeyCode SdlInput::KeyFromSdl(int k) {
  if (k == SDLK_AC_BACK) return KeyCode::Escape;
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    default:
      return KeyCode::None;
  }
}

// True means the event was input, even if nothing was queued for it; false leaves it to the
// caller.
bool SdlInput::Handle(const SDL_Event& e, InputState& state, int width, int height) {
  if (SdlGamepads::Handle(e, state)) return true;
  const auto h = static_cast<float>(height);
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Mouse events SDL makes up from a touch are skipped, because the finger events arrive
      // themselves.
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        state.MouseMove(
            InputState::FromTopLeft(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), h));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonFromSdl(e.button.button);
      if (e.button.which != SDL_TOUCH_MOUSEID && button >= 0) {
        state.MouseButton(
            button, e.type == SDL_MOUSEBUTTONDOWN,
            InputState::FromTopLeft(static_cast<float>(e.button.x), static_cast<float>(e.button.y), h));
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers SDL makes up from the mouse: the mouse arrives itself.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // Finger positions come as fractions of the window, unlike the mouse's. With a height of
      // 960, a y of 0.25 is 240 from the top and becomes 720 from the bottom.
      const Vector2 p = InputState::FromTopLeft(e.tfinger.x * static_cast<float>(width), e.tfinger.y * h, h);
      const int64_t id = FingerKey(e.tfinger.touchId, e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        state.TouchBegin(id, p);
      else if (e.type == SDL_FINGERMOTION)
        state.TouchMove(id, p);
      else
        state.TouchEnd(id, p);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeats of a held key are swallowed, so one physical press queues a single down.
      if (e.key.repeat) return true;
      const KeyCode code = KeyFromSdl(e.key.keysym.sym);
      if (code != KeyCode::None) state.Key(code, e.type == SDL_KEYDOWN);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
