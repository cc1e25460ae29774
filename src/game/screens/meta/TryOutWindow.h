#pragma once
// The try-out offer before a level (message 1, payload: car id): a car the player does not own,
// turning on a small stage of its own that a camera renders into the window, and its trial reward
// after `trialNum` try-outs. Trying costs a video, except for the very first try-out window of the
// installation. Trying closes the window and has the battle scene race this car for one level.
#include <any>

#include "game/ui/ConfiguredWindow.h"
#include "game/ui/WinResConfig.h"
#include "platform/core/Handle.h"
#include "ui/Main_TryOutWindowUis.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

namespace game {

struct CarBean;

class TryOutWindow : public BoundWindow<Main_TryOutWindowUis> {
 public:
  static constexpr int kMsgShow = 1;
  static constexpr const char* kFirstTryOutKey = "FirstTryOut";
  static constexpr const char* kStageTemplate = "TryOutSceneRoot";
  // Far from the track and from the garage stage.
  static constexpr float kStageX = 1000, kStageY = -500, kStageZ = -500;

  TryOutWindow() : BoundWindow("TryOutWindow", WinResConfig::TryOutWindow) {}

  engine::Handle<engine::GameObject> sceneRoot;
  engine::Handle<engine::Transform> sceneCarRoot;
  int carId = 0;
  bool isFirst = true;

  void HandleMessage(int msgId, const std::any& para) override;
  void OnClose() override;
  void TryOut();

 protected:
  void OnBound() override;

 private:
  // Counts the try-out (paying the trial reward on every trialNum-th), closes, races the car.
  void Run();
  void ShowCar(const CarBean& car);
};

}  // namespace game
