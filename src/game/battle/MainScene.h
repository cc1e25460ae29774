#pragma once
// The battle: the logic scene that plays levels. It is entered first at start-up and survives when
// the garage or the shop is entered (it is hidden, not destroyed). The one instance is reachable
// through MainScene::Instance.
#include "game/core/LogicSceneBase.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

struct LevelBean;

class MainScene : public LogicSceneBase {
 public:
  MainScene();
  ~MainScene() override;

  static MainScene* Instance;

  void Init() override;
  void Show() override;
  void Hide() override;

  // Discards the running level and prepares the archive's current one.
  void LoadLevel();

  // True while the race is not running: before the first touch, after death, after the end.
  bool pause = true;
  // The row of the level being played.
  const LevelBean* levelCfg = nullptr;
  // Owns every time-scale tween and the delayed calls of the death sequence, so one kill stops all.
  engine::Handle<engine::GameObject> timeScaleHolder;
  // Extra computer cars spawned in this run.
  int otherAiCarCount = 0;
  // A try-out car that replaces the player's own car for one run; 0 = none.
  int tryOutCarId = 0;
};

}  // namespace game
