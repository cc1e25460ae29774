#pragma once
// One named state of a StateManager. Subclasses may override Update/Enter/Exit; the plain class calls
// the handlers it was given.
#include <functional>
#include <string>

namespace game {

class StateManager;

class State {
 public:
  using Handler = std::function<void(State&)>;

  State() = default;
  State(Handler onEnter, Handler onUpdate, Handler onExit)
      : OnUpdate(std::move(onUpdate)), OnEnter(std::move(onEnter)), OnExit(std::move(onExit)) {}
  virtual ~State() = default;

  virtual void Update() {
    ++LoopTimes;
    if (OnUpdate) OnUpdate(*this);
  }
  virtual void Enter() {
    LoopTimes = 0;
    if (OnEnter) OnEnter(*this);
  }
  virtual void Exit() {
    if (OnExit) OnExit(*this);
  }

  std::string Name = "None";
  // The state that was current when this one was entered.
  std::string LastState = "None";
  float TickTime = 0;   // seconds since entered
  float DeltaTime = 0;  // seconds, of the latest update
  int LoopTimes = 0;    // updates since entered
  StateManager* owner = nullptr;
  Handler OnUpdate;
  Handler OnEnter;
  Handler OnExit;
};

}  // namespace game
