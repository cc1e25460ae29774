#pragma once
// The game-wide synchronous event bus. Raising an event runs its handlers before DispatchEvent
// returns; handlers may raise further events (dispatched completely, re-entrantly) and may add or
// remove handlers, which takes effect from the next dispatch. The one exception: a handler whose
// object has been destroyed (an EventListener that stopped) is never called, not even by a dispatch
// that was under way. A handler that throws ends the dispatch it runs in; the exception is logged and
// stops there.
//
// Classes whose methods listen derive from EventListener (windows, logic scenes and the window
// manager already do).
//
//   EventDispatcher::Singleton().AddListener(EventID::CoinChange, this, &GarageWindow::OnCoinChange);
//   EventDispatcher::Singleton().RemoveListener(EventID::CoinChange, this, &GarageWindow::OnCoinChange);
//
// The method may take (int evtId, const std::any& parameter) or nothing; the overload is chosen by
// its signature.
#include <any>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "game/core/EventHandler.h"
#include "game/core/EventID.h"
#include "game/core/SingletonBase.h"

namespace game {

class EventDispatcher : public SingletonBase<EventDispatcher> {
 public:
  // A list is shared with the dispatches walking it; changing a list that is being walked copies it
  // first, so a dispatch never allocates and always runs the list as it was when its step began.
  template <class H>
  using HandlerList = std::shared_ptr<std::vector<H>>;
  template <class H>
  using HandlerMap = std::unordered_map<int, HandlerList<H>>;

  EventDispatcher() = default;

  void AddListener(int evtType, EventAction handler);
  void AddListener(int evtType, EventNoParaAction handler);
  void AddListenerOnce(int evtType, EventAction handler);
  void AddListenerOnce(int evtType, EventNoParaAction handler);
  // From the permanent and the one-time list of the handler's kind.
  void RemoveListener(int evtType, const EventAction& handler);
  void RemoveListener(int evtType, const EventNoParaAction& handler);

  template <class Target, class Method>
  requires std::is_member_function_pointer_v<Method>
  void AddListener(int evtType, Target* target, Method method) {
    AddListener(evtType, MakeHandler(target, method));
  }
  template <class Target, class Method>
  requires std::is_member_function_pointer_v<Method>
  void AddListenerOnce(int evtType, Target* target, Method method) {
    AddListenerOnce(evtType, MakeHandler(target, method));
  }
  template <class Target, class Method>
  requires std::is_member_function_pointer_v<Method>
  void RemoveListener(int evtType, Target* target, Method method) {
    RemoveListener(evtType, MakeHandler(target, method));
  }

  void DispatchEvent(int evtId, const std::any& parameter = {});

  // Empties the lists with parameter; the lists without arguments stay.
  void Clear();

  const HandlerMap<EventAction>& eventHandlers() const { return eventHandlers_; }
  const HandlerMap<EventAction>& eventOnceHandlers() const { return eventOnceHandlers_; }
  const HandlerMap<EventNoParaAction>& eventNoParaHandlers() const { return eventNoParaHandlers_; }
  const HandlerMap<EventNoParaAction>& eventOnceNoParaHandlers() const { return eventOnceNoParaHandlers_; }

 private:
  template <class Target, class Method>
  static auto MakeHandler(Target* target, Method method) {
    if constexpr (std::is_invocable_v<Method, Target*, int, const std::any&>) {
      return EventAction(target, method);
    } else {
      static_assert(std::is_invocable_v<Method, Target*>,
                    "an event handler takes (int, const std::any&) or no arguments");
      return EventNoParaAction(target, method);
    }
  }

  void Dispatch(int evtId, const std::any& parameter);

  HandlerMap<EventAction> eventHandlers_;
  HandlerMap<EventAction> eventOnceHandlers_;
  HandlerMap<EventNoParaAction> eventNoParaHandlers_;
  HandlerMap<EventNoParaAction> eventOnceNoParaHandlers_;
};

}  // namespace game
