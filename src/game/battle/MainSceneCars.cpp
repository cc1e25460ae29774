// Building the cars of a run: the host, the computer cars of the level row and the extra computer
// cars that drop in behind a leading host.
#include <algorithm>

#include "game/archive/Archive.h"
#include "game/battle/FollowCamera.h"
#include "game/battle/MainScene.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "game/vehicles/HostEngineSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

// A missing row reads as 0. For the extra cars that means no lower mileage limit (row 12) and a
// drop level with the host instead of behind it (row 14).
float TuningFloat(int id) {
  const AnythingBean* row = GameDataManager::Instance().AnythingContainer.GetBean(id);
  return row ? row->floatValue() : 0.0f;
}

}  // namespace

// Replaces the current host, both for a new run and from Rebirth. The old car is destroyed and the
// handle emptied before the early returns, so after a failure host is empty and callers must check
// it.
void MainScene::CreateHost() {
  if (CarHost* old = host.Get()) engine::DestroyImmediate(old->gameObject());
  host.Reset();
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  if (!runtime) return;  // no level loaded (logged by LoadLevel)

  // A nonzero tryOutCarId overrides the selected car. It stays set until GameEnd clears it, so a
  // revival in the same run rebuilds the tried-out car.
  const bool tryOut = tryOutCarId != 0;
  const int carId = tryOut ? tryOutCarId : Archive::GetCurSelectCarId();
  const CarBean* cfg = GameDataManager::Instance().CarContainer.GetBean(carId);
  if (!cfg) {
    engine::Log::Errorf("MainScene: car {} has no car row; no host this run", carId);
    return;
  }
  host = CreateHost(*cfg, tryOut, "TireTrace");
  CarHost* car = host.Get();
  if (!car) return;
  car->transform()->SetPosition({0, 0, 0});
  if (FollowCamera* cam = cameraFollowObj.Get()) cam->target = engine::Handle<Car>(car);
  runtime->UpdateHostCarData();
}

engine::Handle<CarHost> MainScene::CreateHost(const CarBean& cfg, bool fullLevel,
                                              const std::string& defaultTireEffectName) {
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  engine::GameObject* go = ResHelper::Instantiate(cfg.prefabPath(), runtime ? runtime->transform() : nullptr);
  if (!go) return {};
  auto* car = go->AddComponent<CarHost>();
  car->SetCfg(&cfg);
  car->SetIsHost(true);
  if (runtime) runtime->AddCar(car);
  // The archive level is raised by one, so a stored 0 is passed as 1; fullLevel passes -1 instead
  // of a level. Both attribute calls come before Init.
  car->SetAttribute(fullLevel ? -1 : Archive::GetCarLevel(cfg.id()) + 1);
  car->SetGaiLiangAttribute(Archive::GetCarGaiLiangLevel(cfg.id()) + 1);
  car->Init();
  car->SetDefaultTireEffectName(defaultTireEffectName);
  car->SetEnableEffectZone(true);
  go->AddComponent<HostEngineSound>();
  return car;
}

// Up to and including the threshold the row's own level counts; beyond it the row is ignored and
// the level follows the player's progress. With a threshold of 10, 10 passed levels keep rowLevel,
// 11 give 2 and 15 give 6.
int MainScene::AICarLevel(int rowLevel, int passedLevels, int threshold) {
  if (passedLevels > threshold) return std::max(0, passedLevels - threshold + 1);
  return rowLevel;
}

// Resolves cfgId in two steps, first to the computer car row and then through its carId to the car
// row. If either is missing, the error is logged and the handle comes back empty, as it does when
// the prefab can't be made.
engine::Handle<Car> MainScene::CreateAICar(int cfgId, const engine::Vector3& position, bool joinRank) {
  const GameDataManager& data = GameDataManager::Instance();
  const CarAIBean* aiCfg = data.CarAIContainer.GetBean(cfgId);
  const CarBean* cfg = aiCfg ? data.CarContainer.GetBean(aiCfg->carId()) : nullptr;
  if (!cfg) {
    engine::Log::Errorf("MainScene: computer car {} has no car row; skipped", cfgId);
    return {};
  }
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  engine::GameObject* go =
      ResHelper::Instantiate(cfg->prefabPath(), runtime ? runtime->transform() : nullptr);
  if (!go) return {};
  auto* car = go->AddComponent<CarAI>();
  go->transform()->SetPosition(position);
  car->SetCfg(cfg);
  car->aiCfg = aiCfg;
  car->SetJoinRank(joinRank);
  ResHelper::Instantiate("Entities/Other/HpBar", go->transform());
  if (joinRank) ResHelper::Instantiate("Entities/Other/RankBar", go->transform());

  // Row 15 holds the threshold for AICarLevel. Without that row the level stays the one in the
  // computer car row, however many levels were passed.
  const AnythingBean* follow = data.AnythingContainer.GetBean(15);
  const int threshold = follow ? follow->intValue() : 0;
  car->SetAttribute(follow ? AICarLevel(aiCfg->level(), Archive::TotalPassLevelCount(), threshold)
                           : aiCfg->level());
  car->SetGaiLiangAttribute(aiCfg->remouldLevel());
  car->Init();
  if (runtime) runtime->AddCar(car);
  return engine::Handle<Car>(car);
}

// Returns false only when the level's quota of extra cars is used up or its pool is empty. Waiting
// for the right moment, a spawn and a failed spawn all return true. The pause and mileage checks
// come first, so they give true even with the quota full.
bool MainScene::CheckNeedGenOtherAiCar() {
  if (pause) return true;
  CarHost* h = host.Get();
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  if (!h || !runtime || !levelCfg) return true;
  const float mileage = runtime->statistics.hostMileage;
  if (mileage < TuningFloat(12) || mileage > 0.8f) return true;
  if (otherAiCarCount >= levelCfg->otherAINum()) return false;
  // A host in robot form gets extra cars at any rank; otherwise it must be leading.
  if (!h->isRobot() && h->rank() != 1) return true;
  const std::vector<int>& pool = levelCfg->aiCars();
  if (pool.empty()) return false;  // nothing to spawn from

  const int id = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
  const engine::Vector3 hostPos = h->transform()->position();
  // Drops the car from a height of 10 at a random sideways offset. With the host at z 200 and a
  // row 14 value of 30, it appears at z 170.
  const engine::Vector3 position(engine::Random::Range(-5.0f, 5.0f), 10, hostPos.z - TuningFloat(14));
  auto* car = dynamic_cast<CarAI*>(CreateAICar(id, position, false).Get());
  // A car that could not be built counts all the same, so a broken row cannot spawn forever.
  ++otherAiCarCount;
  if (!car) return true;
  car->waitDistanceOffset = static_cast<float>(engine::Random::Range(30, 100));
  car->Play();
  // The car starts faster than the host so that it can close the gap: a host moving at 20 along z
  // gives it between 26 and 32. Vertical speed is left out, so a jumping host doesn't throw it
  // upwards.
  const engine::Vector3 v = h->velocity();
  if (engine::Rigidbody* rb = car->rigbody())
    rb->SetVelocity({v.x, 0, v.z * engine::Random::Range(1.3f, 1.6f)});
  return true;
}

}  // namespace game
