#pragma once
// The weapons ask the battle scene for slow motion after the player's kills without knowing the
// scene: the scene installs its CameraSlowShow here when it starts. Without one the request is
// dropped (tests, the garage's display car).
#include <functional>

namespace game {

class BattleSlowMotion {
 public:
  using Handler = std::function<void(float scaleValue, float durTime, float delay)>;

  static void SetHandler(Handler handler);
  static void CameraSlowShow(float scaleValue, float durTime, float delay);
};

}  // namespace game
