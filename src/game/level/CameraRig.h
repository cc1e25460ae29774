#pragma once
// What the level, its props, the cars and the weapons ask of the level's camera rig, without knowing
// the rig: a shake when something hits hard, and the end view at the finish. The battle's follow
// camera installs itself here when it is made; until then, and in tests without one, both do nothing.
#include <functional>

namespace game {

class CameraRig {
 public:
  struct Handlers {
    std::function<void()> shake;
    std::function<void(float endZ)> changeToEndView;
  };

  static void SetHandlers(Handlers handlers);
  static void Shake();
  static void ChangeToEndView(float endZ);
};

}  // namespace game
