/*
 * Sends hits and kills to the battle window and reads the tuning rows behind them. The functions
 * are static and keep no state, so a tuning value is looked up again on every call. A kill runs
 * slow motion, energy, optional haptic, sound and message in that order, with its energy taken
 * from the tuning table.
 */
#include "game/weapons/WeaponHit.h"

#include <any>

#include "game/data/GameDataManager.h"
#include "game/res/ResHelper.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/Car.h"
#include "game/weapons/BattleSlowMotion.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Log.h"

namespace game {

void WeaponHit::SendHurtMessage(Car* target, int damage) {
  // The std::any holds exactly a HurtMessage, so a reader has to cast to that same pair type.
  UIManager::Singleton().SendWindowMessage("BattleWindow", kHurtMessageId,
                                           std::any(HurtMessage(engine::Handle<Car>(target), damage)));
}

void WeaponHit::PayKill(Car& killer, const engine::Vector3& victimPos, bool haptic) {
  BattleSlowMotion::CameraSlowShow(0.15f, 0.3f, 0.5f);
  // A missing row adds 0 here, and the rest of the reward still runs.
  killer.SetEnergy(killer.energy() + static_cast<float>(KillEnergy()));
  if (haptic) ResHelper::Haptic(engine::HapticImpulse::Heavy);
  ResHelper::PlaySound(kKillSoundId);
  UIManager::Singleton().SendWindowMessage("BattleWindow", kKillMessageId, std::any(victimPos));
}

int WeaponHit::KillEnergy() {
  const AnythingBean* row = GameDataManager::Instance().AnythingContainer.GetBean(kKillEnergyTuningId);
  if (!row) {
    engine::Log::Errorf("tuning row {} (kill energy) is missing", kKillEnergyTuningId);
    return 0;
  }
  return row->intValue();
}

float WeaponHit::ContactInterval(float fallback) {
  const AnythingBean* row = GameDataManager::Instance().AnythingContainer.GetBean(kContactIntervalTuningId);
  if (!row) {
    engine::Log::Errorf("tuning row {} (contact hit interval) is missing", kContactIntervalTuningId);
    return fallback;
  }
  return row->floatValue();
}

float WeaponHit::HoldFireSeconds() {
  const AnythingBean* row = GameDataManager::Instance().AnythingContainer.GetBean(kHoldFireTuningId);
  // Unlike the two lookups above, a missing row is not logged.
  return row ? row->floatValue() : 0.0f;
}

}  // namespace game
