#pragma once
// The application's lifecycle as every subsystem sees it: handler lists for pause, focus and quit,
// whether the game has the focus, and the offline-reward check. The start-up object (app/Launch) is
// the one kind of it; it becomes the instance at the start-up step that keeps it across scenes, so
// the battle and the screens reach the lifecycle without knowing the start-up that composes them.
#include "game/core/EventHandler.h"
#include "game/core/MulticastHandler.h"
#include "platform/core/Component.h"

namespace game {

class AppLifecycle : public engine::Component {
 public:
  // The running instance; null until start-up has reached the step that sets it.
  static AppLifecycle* Singleton();

  bool IsFocus() const { return focus; }

  void RegisterApplicationPauseAct(EventHandler<void(bool)> act) {
    applicationPauseAction.Add(std::move(act));
  }
  void UnRegisterApplicationPauseAct(const EventHandler<void(bool)>& act) {
    applicationPauseAction.Remove(act);
  }
  void RegisterApplicationQuitAct(EventHandler<void()> act) { applicationExit.Add(std::move(act)); }
  void UnRegisterApplicationQuitAct(const EventHandler<void()>& act) { applicationExit.Remove(act); }
  void RegisterApplicationFocusAct(EventHandler<void(bool)> act) { applicationFocus.Add(std::move(act)); }
  void UnRegisterApplicationFocusAct(const EventHandler<void(bool)>& act) { applicationFocus.Remove(act); }

  // Queues the offline reward window when the player has been away long enough.
  virtual void CheckOffline() = 0;

  bool focus = true;

  MulticastHandler<bool> applicationPauseAction;
  MulticastHandler<> applicationExit;
  MulticastHandler<bool> applicationFocus;

  void OnDestroy() override;

 protected:
  // Makes this the running instance.
  void BecomeSingleton();
};

}  // namespace game
