#include "game/vehicles/Car.h"

#include <algorithm>

#include "game/archive/Archive.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/level/LevelRuntime.h"

namespace game {

engine::Rigidbody* Car::body() {
  if (!rigbody) rigbody = GetComponent<engine::Rigidbody>();
  return rigbody.Get();
}

engine::Vector3 Car::velocity() const {
  engine::Rigidbody* rb = rigbody ? rigbody.Get() : GetComponent<engine::Rigidbody>();
  return rb ? rb->velocity() : engine::Vector3{};
}

void Car::SetRank(int value) {
  const int old = _rank;
  _rank = value;
  onRank.Invoke();
  if (old != value && isHost) EventDispatcher::Singleton().DispatchEvent(EventID::HostRankChange);
}

void Car::SetEnergy(float value) {
  const float top = attribute ? static_cast<float>(attribute->transformEnergy()) : 0.0f;
  _energy = std::clamp(value, 0.0f, std::max(top, 0.0f));
  if (isHost) EventDispatcher::Singleton().DispatchEvent(EventID::HostEnergyChange);
  if (!isRobot && top > 0 && _energy >= top) TransformToRobot(true);
}

void Car::SetAttribute(int level) {
  initLevel = level;
  if (!cfg || cfg->attribute().empty()) return;
  const int count = static_cast<int>(cfg->attribute().size());
  if (level < 0) level = count;
  attribute = TableExtension::GetCarAttribute(*cfg, std::clamp(level - 1, 0, count - 1));
}

void Car::SetGaiLiangAttribute(int level) {
  if (cfg) gaiLiangAttribute = TableExtension::GetCarGaiLiangAttribute(*cfg, level - 1);
}

int Car::GetCarLevel() const {
  if (initLevel < 0 && cfg) return static_cast<int>(cfg->attribute().size());
  return initLevel;
}

int Car::GetWeaponLevel(int weaponId) const {
  if (initLevel < 0) {
    const WeaponBean* weapon = GameDataManager::Instance().WeaponContainer.GetBean(weaponId);
    return weapon ? static_cast<int>(weapon->levelIds().size()) : 1;
  }
  return Archive::GetPlayerWeaponLevel(id(), weaponId) + 1;
}

void Car::Play() {
  drive = true;
  isPlaying = true;
  if (engine::Rigidbody* rb = body()) {
    rb->SetIsKinematic(false);
    rb->SetVelocity(saveKeepVel);
  }
}

void Car::Stop(bool keepVel) {
  drive = false;
  engine::Rigidbody* rb = body();
  saveKeepVel = keepVel && rb ? rb->velocity() : engine::Vector3{};
  if (rb) rb->SetIsKinematic(true);
  isPlaying = false;
}

void Car::DelayStopDrive(float distance, float refZ) {
  isDelayStop = true;
  delayStopDistance = distance;
  delayStopStartZ = refZ;
}

void Car::Death(int reason) {
  if (dead) return;
  if (isHost && LevelRuntime::Instance) LevelRuntime::Instance->statistics.hostDeadReason = reason;
  dead = true;
  onCarDead.Invoke();
  EventDispatcher::Singleton().DispatchEvent(EventID::HostDeadBefore);
  engine::Destroy(gameObject());
}

void Car::TransformToRobot(bool) { isRobot = true; }

void Car::OnDestroy() {
  if (LevelRuntime::Instance) LevelRuntime::Instance->RemoveCar(this);
}

}  // namespace game
