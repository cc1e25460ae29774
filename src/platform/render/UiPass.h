#pragma once
// The place of the UI in the frame: after every camera has drawn the scene, the renderer hands the
// active UI pass a canvas in screen pixels (origin top left, the UI stage's orientation). The pass
// (platform/ui/draw/UIRenderPass.h) builds one draw list of the stage and gives it to the canvas;
// FillRect and DrawText serve small overlays drawn on top.
#include <cstdint>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace engine {

class GlyphAtlas;
class UiDrawList;

class UiCanvas {
 public:
  virtual ~UiCanvas() = default;
  // The drawable size in pixels.
  virtual Vector2 size() const = 0;
  // The glyph atlas the canvas samples for UiTexture::Kind::Glyphs (shared with 3D text).
  virtual GlyphAtlas& glyphs() = 0;
  // Draws a list (kept by the caller; read during the call only).
  virtual void Draw(const UiDrawList& list) = 0;
  virtual void FillRect(float x, float y, float width, float height, const Color& color) = 0;
  // One line of text with its top-left corner at (x, y), `pixelHeight` tall.
  virtual void DrawText(float x, float y, std::string_view utf8, float pixelHeight, const Color& color) = 0;
};

class UiPass {
 public:
  virtual ~UiPass() = default;
  virtual void Draw(UiCanvas& canvas) = 0;

  // Null: no UI is drawn.
  static UiPass* active() { return active_; }
  static void SetActive(UiPass* pass) { active_ = pass; }

 private:
  inline static UiPass* active_ = nullptr;
};

}  // namespace engine
