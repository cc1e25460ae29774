#pragma once
// A camera renders the scene from its object's node, looking along the node's +z. The main camera is
// the first enabled camera on an active object tagged "MainCamera". Rendering a camera raises
// OnPreRender and OnPostRender on the components of its object, so they can change render settings
// for that camera only.
//
// Screen space is in pixels with the origin at the bottom left, the size the UI stage reports (the
// window's drawable size, or the headless default). Viewport space is the same rectangle as 0..1.
// In both, z is the distance in world units in front of the camera (negative behind it).
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/RenderTexture.h"

namespace engine {

// What a camera clears before it draws: the sky (RenderSettings::skybox, else the background
// colour), the background colour, only the depth (draws over the cameras before it), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A part of the screen (or of the target texture) in 0..1, origin bottom left.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units, when orthographic
  float depth = 0;             // cameras render in ascending depth, later-enabled first on ties
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  ViewportRect rect;
  RenderTextureRef targetTexture;  // null: the screen
  int cullingMask = -1;            // layers drawn, one bit per layer

  // Null when there is none.
  static Camera* main();
  // Enabled cameras on active objects, in render order.
  static std::vector<Camera*> allCameras();

  // One render of this camera: OnPreRender on the object's enabled components, the draw,
  // OnPostRender. The headless null renderer runs the same sequence without drawing.
  void Render();
  // Renders every enabled camera on an active object once, in render order. The frame loop runs this
  // after LateUpdate and deferred destruction.
  static void RenderAll();
  // Hooks RenderAll into the frame loop's render phase; later calls do nothing. Enabling any camera
  // does it too, so a scene with a camera is always rendered.
  static void InstallRenderPass();

  // The screen in pixels.
  static Vector2 screenSize();
  // The camera's viewport in pixels: its rect of the target texture, or of the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to camera space (+z forward, left-handed) and camera space to OpenGL clip space.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // `screen.z` is the distance in front of the camera of the plane the point lies on.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half extents of the view at distance 1 (perspective) or in world units (orthographic).
  Vector2 HalfExtents() const;
  // The target's size in pixels (the texture, else the screen), before the viewport rect.
  Vector2 TargetSize() const;
};

}  // namespace engine
