/*
 * Holds one handler for the whole program and passes each slow-motion request to it; installing an
 * empty handler makes requests do nothing again.
 */
#include "game/weapons/BattleSlowMotion.h"

#include <utility>

namespace game {
namespace {
BattleSlowMotion::Handler& Current() {
  static BattleSlowMotion::Handler handler;
  return handler;
}
}  // namespace

void BattleSlowMotion::SetHandler(Handler handler) { Current() = std::move(handler); }

void BattleSlowMotion::CameraSlowShow(float scaleValue, float durTime, float delay) {
  if (Handler& handler = Current()) handler(scaleValue, durTime, delay);
}

}  // namespace game
