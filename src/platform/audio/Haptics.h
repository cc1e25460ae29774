#pragma once
// Short vibration impulses. Played as rumble on the open game controllers when there are any, else
// through SDL's haptic API on the first device that can rumble (a phone's motor); without either
// every impulse is a no-op (logged once).
namespace engine {

enum class HapticImpulse { Light = 0, Medium = 1, Heavy = 2 };

class Haptics {
 public:
  static void Play(HapticImpulse impulse);
  // No device from now on (headless runs and tests): impulses do nothing.
  static void UseNoDevice();
  // True once a rumble device was opened.
  static bool hasDevice();
  // Rumble strength (0..1) and length in milliseconds of an impulse.
  static float Strength(HapticImpulse impulse);
  static int DurationMs(HapticImpulse impulse);
};

}  // namespace engine
