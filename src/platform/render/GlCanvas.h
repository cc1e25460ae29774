#pragma once
// The UI pass's canvas on OpenGL: a frame's draw list goes up in one vertex and one index upload
// and is drawn command by command (a texture bind and a scissor rectangle each); overlay shapes and
// text from FillRect / DrawText are drawn after it. The glyph atlas's GPU copy lives here and is
// shared with 3D text; only the rows that changed are uploaded again.
#include <functional>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiPass.h"

namespace engine {

class GlRenderer::Canvas final : public UiCanvas {
 public:
  using TextureLookup = std::function<std::uint32_t(const std::string& path)>;
  Canvas(GlProgram& program, GlyphAtlas& atlas, TextureLookup textureForPath);
  ~Canvas() override;

  void Begin(int width, int height);
  // Draws the overlay; returns the number of draw calls of the frame's UI.
  int End();
  // The atlas texture, uploaded where it changed.
  std::uint32_t AtlasTexture();

  Vector2 size() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  GlyphAtlas& glyphs() override { return atlas_; }
  void Draw(const UiDrawList& list) override;
  void FillRect(float x, float y, float width, float height, const Color& color) override;
  void DrawText(float x, float y, std::string_view utf8, float pixelHeight, const Color& color) override;

 private:
  std::uint32_t Resolve(const UiTexture& texture);

  GlProgram& program_;
  GlyphAtlas& atlas_;
  TextureLookup textureForPath_;
  std::uint32_t vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, atlasTexture_ = 0;
  std::uint64_t atlasGeneration_ = 0;
  bool atlasAllocated_ = false;
  int width_ = 1, height_ = 1, drawCalls_ = 0;
  UiDrawList overlay_;
};

}  // namespace engine
