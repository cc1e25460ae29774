#pragma once
// The garage stage: the selected car shown on its own set, far from the battle area. Fog is off
// while the garage is shown (the stage is lit for close-ups) and back on when it is left.
#include "game/core/LogicSceneBase.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class CarsScene : public LogicSceneBase {
 public:
  static constexpr const char* kStageTemplate = "CarsSceneRoot";

  void Init() override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  // The stage's node (the garage page looks up "CarRoot" and "LevelUpEftRoot" under it); null when
  // the stage could not be made or is gone.
  engine::Transform* GetSceneRoot() override;

  engine::Handle<engine::GameObject> sceneRoot;
};

}  // namespace game
