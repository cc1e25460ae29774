/*
 * Forwards shake and end-view requests to one process-wide set of handlers; SetHandlers replaces
 * the whole set, and an empty handler turns its request into a no-op.
 */
#include "game/level/CameraRig.h"

#include <utility>

namespace game {
namespace {

CameraRig::Handlers& Current() {
  static CameraRig::Handlers handlers;
  return handlers;
}

}  // namespace

void CameraRig::SetHandlers(Handlers handlers) { Current() = std::move(handlers); }

void CameraRig::Shake() {
  if (const auto& shake = Current().shake) shake();
}

void CameraRig::ChangeToEndView(float endZ) {
  if (const auto& change = Current().changeToEndView) change(endZ);
}

}  // namespace game
