/*
 * Plays short vibration impulses on a gamepad if one takes them, otherwise on a haptic device.
 * Play looks for that device once, on the first impulse no pad took, and the shared State()
 * remembers the outcome, including a failed search.
 */
#include "platform/audio/Haptics.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/input/SdlGamepads.h"

namespace engine {
namespace {

struct HapticState {
  bool decided = false;
  bool logged = false;
  SDL_Haptic* device = nullptr;
};

HapticState& State() {
  static HapticState state;
  return state;
}

void LogNoDevice(const char* why) {
  HapticState& s = State();
  if (s.logged) return;
  s.logged = true;
  Log::Infof("haptics: {}; vibration does nothing", why);
}

void Open() {
  HapticState& s = State();
  // Set before the search, so a failure is final and later impulses do not scan the devices again.
  s.decided = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return LogNoDevice("haptic subsystem unavailable");
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    // Both must succeed: SDL_HapticRumblePlay needs an initialised rumble effect. A device that
    // fails either is closed and the next one tried.
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      s.device = h;
      Log::Infof("haptics: rumble on {}", SDL_HapticName(i) ? SDL_HapticName(i) : "device");
      return;
    }
    SDL_HapticClose(h);
  }
  LogNoDevice("no rumble device");
}

}  // namespace

float Haptics::Strength(HapticImpulse impulse) {
  switch (impulse) {
    case HapticImpulse::Light:
      return 0.3f;
    case HapticImpulse::Medium:
      return 0.6f;
    case HapticImpulse::Heavy:
      return 1.0f;
  }
  // Reached only by a value outside the enumerators.
  return 0.0f;
}

int Haptics::DurationMs(HapticImpulse impulse) {
  switch (impulse) {
    case HapticImpulse::Light:
      return 40;
    case HapticImpulse::Medium:
      return 70;
    case HapticImpulse::Heavy:
      return 120;
  }
  return 0;
}

void Haptics::Play(HapticImpulse impulse) {
  // A player holding a pad feels it there; the device's own motor (a phone's) is for everyone else.
  if (SdlGamepads::Rumble(Strength(impulse), DurationMs(impulse))) return;
  HapticState& s = State();
  if (!s.decided) Open();
  if (!s.device) return;
  SDL_HapticRumblePlay(s.device, Strength(impulse), static_cast<Uint32>(DurationMs(impulse)));
}

void Haptics::UseNoDevice() {
  HapticState& s = State();
  if (s.device) SDL_HapticClose(s.device);
  s.device = nullptr;
  // Stops Play from opening a device later; gamepads still rumble, as Play tries them first.
  s.decided = true;
  LogNoDevice("no device chosen");
}

// Stays false until a Play has opened a device, even where one is attached.
bool Haptics::hasDevice() { return State().device != nullptr; }

}  // namespace engine
