#pragma once
// The start-up object. When the start scene's first frame begins it brings the game up in a fixed
// order of steps, then stays for the life of the process as the hub of the application lifecycle:
// pause, focus and quit reach the handlers registered here, input and window bookkeeping are driven
// once per frame after every update, and the offline reward is offered when the player comes back.
// Going to the background and quitting are safe points of the save.
#include <functional>
#include <string>
#include <vector>

#include "game/battle/ControlBindings.h"
#include "game/core/EventHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

// An ordered list of handlers with identity: adding appends, removing takes out the last equal
// handler (same object and method). It starts with one handler that does nothing.
template <class... Args>
class MulticastHandler {
 public:
  using Handler = EventHandler<void(Args...)>;

  MulticastHandler() {
    handlers_.emplace_back(HandlerId::Tagged(this, 0), [](Args...) {});
  }

  void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
  void Remove(const Handler& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == handler) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  // Runs the list as it was when the call began.
  void Invoke(Args... args) const {
    std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) h(args...);
  }
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

class Launch : public engine::Component {
 public:
  // The running start-up object; null until start-up has reached the step that sets it.
  static Launch* Singleton();

  static void QuitGame();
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

  // Queues the offline reward window when the player has been away five minutes or more and has
  // passed enough levels.
  void CheckOffline();

  // The platform the game runs on ("linux" on desktop, "android" on the port).
  static std::string GetPlatform();
  static bool IsEditor() { return false; }

  // True once the start-up sequence has reached its last step.
  bool isInitCmp = false;
  bool focus = true;
  // The step the sequence stopped at when one failed (0 when it completed or has not run).
  int failedStep() const { return failedStep_; }

  MulticastHandler<bool> applicationPauseAction;
  MulticastHandler<> applicationExit;
  MulticastHandler<bool> applicationFocus;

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
