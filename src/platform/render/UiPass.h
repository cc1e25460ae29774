#pragma once
// The place of the UI in the frame: after every camera has drawn the scene, the renderer hands the
// active UI pass a canvas in screen pixels (origin top left, the UI stage's orientation) to draw the
// stage on. Until the UI toolkit draws itself, a placeholder pass fills the stage's panels as plain
// rectangles (platform/ui/UIPlaceholderPass.h).
#include <cstdint>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace engine {

class UiCanvas {
 public:
  virtual ~UiCanvas() = default;
  // The drawable size in pixels.
  virtual Vector2 size() const = 0;
  virtual void FillRect(float x, float y, float width, float height, const Color& color) = 0;
  // One line of text with its top-left corner at (x, y), `pixelHeight` tall.
  virtual void DrawText(float x, float y, std::string_view utf8, float pixelHeight, const Color& color) = 0;
  // A texture (a render texture's nativeTexture()) stretched over the rectangle, times `tint`.
  virtual void DrawTexture(float x, float y, float width, float height, std::uint32_t nativeTexture,
                           const Color& tint) = 0;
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
