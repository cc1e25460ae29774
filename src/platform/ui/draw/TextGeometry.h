#pragma once
// Glyph quads of text fields for the UI pass. A field's quads are laid out once from the lines its
// layout measured (UITextField::lines(), so what is measured is what is drawn) and kept until the
// field's layout, alignment, stroke, shadow or pixel size changes or the glyph atlas starts
// afresh: an unchanged text costs no glyph work, only copying its quads into the frame.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UITypes.h"

namespace engine {
class GlyphAtlas;
}

namespace engine::ui {

struct Affine2D;
class UITextField;

class TextGeometry {
 public:
  // Appends `field` drawn through `toPixels` (its space to pixels). `stageScale` is the stage's
  // pixels per unit: glyphs are rasterised at the field's own scale rounded to quarter octaves
  // above it, so a scaling animation reuses a few sizes.
  void Draw(const UITextField& field, const Affine2D& toPixels, float stageScale, float alpha, bool gray,
            GlyphAtlas& atlas, UiDrawList& list, std::uint64_t frame);
  // Drops the quads of texts not drawn in the last `age` frames.
  void Sweep(std::uint64_t frame, std::uint64_t age);
  std::size_t cachedTexts() const { return entries_.size(); }
  // Texts laid out again since the start (benchmark figure).
  std::uint64_t rebuilds() const { return rebuilds_; }

 private:
  enum Layer : std::uint8_t { kShadow, kStroke, kFill };
  struct Quad {
    float x0, y0, x1, y1;  // pixels at the entry's scale, from the field's top-left corner
    float u0, v0, u1, v1;
    Layer layer;
    bool color;
    std::uint16_t tint;  // 0: the text's colour; else the entry's palette[tint] (rich text)
  };
  struct Entry {
    std::uint64_t layoutVersion = ~0ull, generation = 0, lastFrame = 0;
    float pixelsPerUnit = 0, width = 0, height = 0, stroke = 0, shadowX = 0, shadowY = 0;
    AlignType align = AlignType::Left;
    VertAlignType verticalAlign = VertAlignType::Top;
    bool shadow = false;
    std::vector<Quad> quads;
    std::vector<Color> palette;
  };
  bool Stale(const UITextField& field, const Entry& e, float pixelsPerUnit, const GlyphAtlas& atlas) const;
  void Build(const UITextField& field, float pixelsPerUnit, GlyphAtlas& atlas, Entry& e);

  std::unordered_map<std::uint64_t, Entry> entries_;
  std::vector<std::uint64_t> stale_;
  std::uint64_t rebuilds_ = 0;
};

}  // namespace engine::ui
