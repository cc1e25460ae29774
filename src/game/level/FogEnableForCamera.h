#pragma once
// On a camera: fog is on for this camera's renders while this component is enabled, whatever the
// scene-wide switch says for the other cameras; the switch is restored after the render.
#include "platform/core/Component.h"

namespace game {

class FogEnableForCamera : public engine::Component {
 public:
  bool skybox = true;  // kept for content; not read
  bool fog = true;     // kept for content; not read

  void OnPreRender() override;
  void OnPostRender() override;

 private:
  bool savedFog_ = false;
};

}  // namespace game
