#pragma once
// What draws a camera's view. Headless there is none: cameras still run their OnPreRender and
// OnPostRender hooks in depth order and draw nothing, so the simulator pays nothing for the picture.
// The window driver installs the OpenGL renderer for the time its window is open.
namespace engine {

class Camera;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws what `camera` sees, between its OnPreRender and OnPostRender hooks.
  virtual void DrawCamera(Camera& camera) = 0;

  // The installed backend; null headless.
  static RenderBackend* active() { return active_; }
  static void SetActive(RenderBackend* backend) { active_ = backend; }

 private:
  inline static RenderBackend* active_ = nullptr;
};

}  // namespace engine
