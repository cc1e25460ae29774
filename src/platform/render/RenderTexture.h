#pragma once
// A picture a camera renders into instead of the screen (the garage car shown inside a window).
// The renderer gives it GPU storage the first time a camera draws into it and frees that storage
// when the last reference goes; headless it stays plain numbers. `nativeTexture()` is the OpenGL
// texture name the UI pass samples (0 until drawn once, and always 0 headless).
#include <cstdint>
#include <memory>

namespace engine {

class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t nativeTexture() const { return nativeTexture_; }
  // Set by the renderer.
  void SetNativeTexture(std::uint32_t texture) { nativeTexture_ = texture; }

 private:
  int width_, height_;
  std::uint32_t nativeTexture_ = 0;
};

using RenderTextureRef = std::shared_ptr<RenderTexture>;

}  // namespace engine
