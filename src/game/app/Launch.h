#pragma once
// The start-up object. When the start scene's first frame begins it brings the game up in a fixed
// order of steps, then stays for the life of the process as the hub of the application lifecycle:
// pause, focus and quit reach the handlers registered here, input and window bookkeeping are driven
// once per frame after every update, and the offline reward is offered when the player comes back.
// Going to the background and quitting are safe points of the save.
#include <string>

#include "game/battle/ControlBindings.h"
#include "game/core/AppLifecycle.h"

namespace game {

class Launch : public AppLifecycle {
 public:
  // The running start-up object; null until start-up has reached the step that sets it.
  static Launch* Singleton();

  static void QuitGame();

  // Queues the offline reward window when the player has been away five minutes or more and has
  // passed enough levels.
  void CheckOffline() override;

  // The platform the game runs on ("linux" on desktop, "android" on the port).
  static std::string GetPlatform();
  static bool IsEditor() { return false; }

  // True once the start-up sequence has reached its last step.
  bool isInitCmp = false;
  // The step the sequence stopped at when one failed (0 when it completed or has not run).
  int failedStep() const { return failedStep_; }

  void Start() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  bool RunStartUp();
  // The update directory's data.bytes when it loads whole, else the packaged one. False when there
  // is no table file at all.
  static bool LoadTables();
  // The window's own controls: full screen and the frame overlay.
  void OnControlAction(ControlAction action);
  static void LogLogin();
  // Tells the player once when progress stopped reaching the disk.
  static void ShowSaveFailure();

  int failedStep_ = 0;
};

}  // namespace game
