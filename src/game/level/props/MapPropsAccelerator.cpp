/*
 * Wakes the prop and clears its removal flag, whatever content set.
 */
#include "game/level/props/MapPropsAccelerator.h"

namespace game {

void MapPropsAccelerator::Enter() {
  SetRunning(true);
  autoDestory = false;
}

}  // namespace game
