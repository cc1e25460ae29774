// Placeholder bodies so the tree links; the level runtime is being written.
#include "game/level/LevelRuntime.h"

#include "game/vehicles/Car.h"
#include "game/vehicles/CarHost.h"

namespace game {

void LevelRuntime::Load(const LevelBean&, const ThemeBean&, bool) {}
void LevelRuntime::Play() { isPlaying = true; }
void LevelRuntime::Stop(bool) { isPlaying = false; }
void LevelRuntime::StopDrive() { isPlaying = false; }
void LevelRuntime::GameEnd() { isEnd = true; }
void LevelRuntime::AddCar(Car* car) { cars.emplace_back(car); }
void LevelRuntime::RemoveCar(Car*) {}
engine::Vector3 LevelRuntime::GetAIPos(int) { return {}; }
Car* LevelRuntime::GetFrontNearAiCar(const engine::Vector3&, float, float) const { return nullptr; }
engine::Vector3 LevelRuntime::ConvertToCurvePos(const engine::Vector3& p) const { return p; }
void LevelRuntime::UpdateHostCarData() {}
void LevelRuntime::UpdateRank() {}
void LevelRuntime::ClearDeadModel() {}
void LevelRuntime::SetShadowMap(const engine::Texture2DRef&, float, float, float) {}
engine::Transform* LevelRuntime::mapBlockRoot() { return _mapBlockNode.Get(); }
engine::Transform* LevelRuntime::mapPropsRoot() { return _mapPropsNode.Get(); }
void LevelRuntime::Awake() { SingletonBehaviour<LevelRuntime>::Awake(); }
void LevelRuntime::LateUpdate() {}
void LevelRuntime::OnDestroy() { SingletonBehaviour<LevelRuntime>::OnDestroy(); }
void LevelRuntime::UpdateCurved() {}

}  // namespace game
