/*
 * Runs a machine of named states in which NextState records a request and the following Update
 * carries it out. That Update calls Exit on the old state and Enter on the new one, then returns,
 * so the new state gets its first tick one Update later. Asking for kNone is the exception: the
 * current state exits at once.
 */
#include "game/core/StateManager.h"

#include "platform/core/Log.h"

namespace game {

void StateManager::NextState(std::string_view value) {
  if (mCurState == nullptr || mCurState->Name != value) {
    mNextState = value;
    if (value == kNone && mCurState != nullptr) {
      auto leaving = mCurState;  // Exit() may clear the machine
      leaving->Exit();
      mCurState = nullptr;
    }
  } else {
    // Asking for the current state cancels a switch still pending.
    mNextState = kNone;
  }
}

void StateManager::Update(float deltaTime) {
  if (mNextState != kNone) {
    auto found = mStates.find(mNextState);
    if (found == mStates.end()) {
      // Staying put is the only safe answer to a name that was never registered.
      engine::Log::Errorf("StateManager: state not registered: {}", mNextState);
      mNextState = kNone;
      return;
    }
    // Held here so the handlers may Clear() the machine without destroying states they run in.
    std::shared_ptr<State> next = found->second;
    std::shared_ptr<State> previous = mCurState;
    next->LastState = previous ? previous->Name : std::string(kNone);
    next->TickTime = 0;
    if (previous) previous->Exit();
    // Cleared after Exit but before Enter: a request made in Exit is dropped, while one for
    // another state made in Enter waits for the next Update.
    mNextState = kNone;
    mCurState = next;
    next->Enter();
    return;
  }
  if (mCurState) {
    std::shared_ptr<State> current = mCurState;
    current->DeltaTime = deltaTime;
    current->TickTime += deltaTime;
    current->Update();
  }
}

State* StateManager::Add(const std::string& name, std::shared_ptr<State> state) {
  if (state == nullptr) {
    engine::Log::Errorf("StateManager: null state for {}", name);
    return nullptr;
  }
  if (mStates.contains(name)) {
    engine::Log::Errorf("StateManager: state registered twice: {}", name);
    return nullptr;
  }
  state->Name = name;
  state->owner = this;
  State* added = state.get();
  mStates.emplace(name, std::move(state));
  return added;
}

State* StateManager::Add(const std::string& name, State::Handler onEnter, State::Handler onUpdate,
                         State::Handler onExit) {
  return Add(name, std::make_shared<State>(std::move(onEnter), std::move(onUpdate), std::move(onExit)));
}

// Drops the states without calling Exit on the current one.
void StateManager::Clear() {
  mCurState = nullptr;
  mStates.clear();
}

}  // namespace game
