#pragma once
// What every weapon hit shares: the HUD messages and the player's reward for a kill.
#include <utility>

#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace game {

class Car;

class WeaponHit {
 public:
  // Payload of HUD message 3 (a floating damage number over the car).
  using HurtMessage = std::pair<engine::Handle<Car>, int>;
  static constexpr int kHurtMessageId = 3;
  static constexpr int kKillMessageId = 4;  // payload: the victim's world position
  static constexpr int kKillSoundId = 1002;
  static constexpr int kKillEnergyTuningId = 3;
  static constexpr int kContactIntervalTuningId = 8;
  static constexpr int kHoldFireTuningId = 24;

  static void SendHurtMessage(Car* target, int damage);
  // The player's car killed a car at victimPos: energy, slow motion, the kill sound and message.
  // The melee version adds a heavy haptic impulse; shots do not.
  static void PayKill(Car& killer, const engine::Vector3& victimPos, bool haptic);
  // Tuning values (0 and a log line when the row is missing).
  static int KillEnergy();
  static float ContactInterval(float fallback);
  // Seconds of race time before computer cars pick a target (0 when the row is missing: older
  // tables had none).
  static float HoldFireSeconds();
};

}  // namespace game
