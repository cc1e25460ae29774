#include "game/core/CarsScene.h"

#include "game/res/ResHelper.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSettings.h"

namespace game {
namespace {

// Far enough from the track that the battle's cameras and physics never meet the stage.
constexpr engine::Vector3 kStagePosition{500.0f, -500.0f, -500.0f};

}  // namespace

void CarsScene::Init() {
  ExitDestory = false;
  // A missing template is logged by ResHelper; the garage then runs without a stage.
  engine::GameObject* stage = ResHelper::Instantiate(kStageTemplate);
  if (stage != nullptr) stage->transform()->SetPosition(kStagePosition);
  sceneRoot = stage;
}

void CarsScene::Show() {
  engine::RenderSettings::SetFog(false);
  if (engine::GameObject* stage = sceneRoot.Get()) stage->SetActive(true);
}

void CarsScene::Hide() {
  engine::RenderSettings::SetFog(true);
  if (engine::GameObject* stage = sceneRoot.Get()) stage->SetActive(false);
}

void CarsScene::Destroy() {
  if (engine::GameObject* stage = sceneRoot.Get()) engine::Destroy(stage);
  sceneRoot.Reset();
}

engine::Transform* CarsScene::GetSceneRoot() {
  engine::GameObject* stage = sceneRoot.Get();
  return stage != nullptr ? stage->transform() : nullptr;
}

}  // namespace game
