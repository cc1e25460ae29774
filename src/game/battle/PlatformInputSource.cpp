/*
 * Translates the platform's input state into the types the input manager reads. Every query goes
 * straight to the referenced state and nothing is cached, so that state must outlive this object.
 * Key codes cross the boundary as plain ints: KeyCodes hands them out and the key queries cast
 * them back.
 */
#include "game/battle/PlatformInputSource.h"

namespace game {
namespace {

TouchPhase ToGame(engine::TouchPhase phase) {
  switch (phase) {
    case engine::TouchPhase::Began:
      return TouchPhase::Began;
    case engine::TouchPhase::Moved:
      return TouchPhase::Moved;
    case engine::TouchPhase::Stationary:
      return TouchPhase::Stationary;
    case engine::TouchPhase::Ended:
      return TouchPhase::Ended;
    case engine::TouchPhase::Canceled:
      return TouchPhase::Canceled;
  }
  // Reached only by a value outside the listed phases; it counts as cancelled, so an unknown phase
  // cannot begin or continue a touch.
  return TouchPhase::Canceled;
}

}  // namespace

PlatformInputSource& PlatformInputSource::Shared() {
  // Allocated once and never deleted, so the reference stays valid even while other statics are
  // destroyed at exit.
  static auto* source = new PlatformInputSource(engine::InputState::Instance());
  return *source;
}

engine::Vector3 PlatformInputSource::MousePosition() const {
  const engine::Vector2 p = state_.pointerPosition();
  return {p.x, p.y, 0.0f};
}

TouchState PlatformInputSource::GetTouch(int index) const {
  const engine::Touch t = state_.GetTouch(index);
  TouchState out;
  out.position = t.position;
  out.phase = ToGame(t.phase);
  return out;
}

std::vector<int> PlatformInputSource::KeyCodes() const {
  std::vector<int> codes;
  for (engine::KeyCode code : engine::AllKeyCodes()) codes.push_back(static_cast<int>(code));
  return codes;
}

bool PlatformInputSource::GetKeyDown(int keyCode) const {
  return state_.GetKeyDown(static_cast<engine::KeyCode>(keyCode));
}

bool PlatformInputSource::GetKey(int keyCode) const {
  return state_.GetKey(static_cast<engine::KeyCode>(keyCode));
}

}  // namespace game
