#pragma once
// The UI pass's canvas on OpenGL: quads in screen pixels gathered into one vertex stream and drawn
// in as few calls as the texture changes allow. Solid fills and text share the glyph atlas (its
// corner texel is solid white), so a UI of rectangles and text is one draw call.
#include <vector>

#include "platform/render/GlRenderer.h"
#include "platform/render/UiPass.h"

namespace engine {

class GlRenderer::Canvas final : public UiCanvas {
 public:
  Canvas(GlProgram& program, GlyphAtlas& atlas);
  ~Canvas() override;

  void Begin(int width, int height, std::uint32_t whiteTexture);
  // Draws what is left; returns the number of draw calls of the frame's UI.
  int End();

  Vector2 size() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  void FillRect(float x, float y, float width, float height, const Color& color) override;
  void DrawText(float x, float y, std::string_view utf8, float pixelHeight, const Color& color) override;
  void DrawTexture(float x, float y, float width, float height, std::uint32_t nativeTexture,
                   const Color& tint) override;

 private:
  struct Vertex {
    float x, y, u, v;
    float color[4];
  };
  void Use(std::uint32_t texture);
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c);
  void Flush();
  void UploadAtlas();

  GlProgram& program_;
  GlyphAtlas& atlas_;
  std::uint32_t vao_ = 0, buffer_ = 0, atlasTexture_ = 0;
  std::uint64_t atlasVersion_ = 0;
  std::uint32_t texture_ = 0, whiteTexture_ = 0;
  int width_ = 1, height_ = 1, drawCalls_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
