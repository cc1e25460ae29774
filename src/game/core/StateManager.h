#pragma once
// A named-state machine driven by its owner's per-frame update. A change is requested by name and
// happens at the start of the next Update, so handlers can request changes while they run.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/State.h"

namespace game {

class StateManager {
 public:
  static constexpr std::string_view kNone = "None";

  StateManager() = default;
  StateManager(const StateManager&) = delete;
  StateManager& operator=(const StateManager&) = delete;

  State* CurState() const { return mCurState.get(); }
  const std::string& NextState() const { return mNextState; }
  // Requesting the current state's name cancels a pending request; requesting "None" exits and clears
  // the current state at once.
  void NextState(std::string_view value);

  void Update(float deltaTime);

  // Registers the state under `name` and returns it. A name can be registered once: a second
  // registration is logged, the first state is kept and nullptr is returned.
  State* Add(const std::string& name, std::shared_ptr<State> state);
  State* Add(const std::string& name, State::Handler onEnter, State::Handler onUpdate, State::Handler onExit);

  // Drops the current state without calling Exit() and forgets every registered state.
  void Clear();

 private:
  std::map<std::string, std::shared_ptr<State>, std::less<>> mStates;
  std::shared_ptr<State> mCurState;
  std::string mNextState{kNone};
};

}  // namespace game
