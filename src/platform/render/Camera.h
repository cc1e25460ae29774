#pragma once
// A camera renders the scene from its object's node. The main camera is the first enabled camera on
// an active object tagged "MainCamera". Rendering a camera raises OnPreRender and OnPostRender on the
// components of its object, so they can change render settings for that camera only.
#include "platform/core/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // Null when there is none.
  static Camera* main();

  // One render of this camera: OnPreRender on the object's components, the draw, OnPostRender.
  // The headless null renderer runs the same sequence without drawing.
  void Render();
};

}  // namespace engine
