#include "platform/render/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/text/FontLocator.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int pixelSize, int textureSize)
    : pixelSize_(pixelSize),
      size_(textureSize),
      pixels_(static_cast<size_t>(textureSize) * textureSize * 4, 0) {
  // White everywhere, so only alpha varies; texel (0, 0) stays fully covered for solid fills.
  for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
  pixels_[3] = 255;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    Log::Error("text: FreeType could not start; 3D text is not drawn");
    return;
  }
  library_ = library;
  auto font = ui::FontLocator::Find("sans-serif:weight=bold", U'A');
  if (!font) font = ui::FontLocator::Find("sans-serif", U'A');
  FT_Face face = nullptr;
  if (!font || FT_New_Face(library, font->path.c_str(), font->faceIndex, &face) != 0) {
    Log::Error("text: no font found; 3D text is not drawn");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  face_ = face;
  ascender_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
}

GlyphAtlas::~GlyphAtlas() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t codePoint) {
  auto it = glyphs_.find(codePoint);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph g;
  FT_Face face = static_cast<FT_Face>(face_);
  if (face && FT_Load_Char(face, codePoint, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const int w = static_cast<int>(slot->bitmap.width), h = static_cast<int>(slot->bitmap.rows);
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearingX = static_cast<float>(slot->bitmap_left);
    g.bearingY = static_cast<float>(slot->bitmap_top);
    if (penX_ + w + 1 >= size_) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (w > 0 && h > 0 && penY_ + h + 1 < size_) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const std::uint8_t a = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
          pixels_[(static_cast<size_t>(penY_ + y) * size_ + penX_ + x) * 4 + 3] = a;
        }
      g.width = static_cast<float>(w);
      g.height = static_cast<float>(h);
      g.u0 = static_cast<float>(penX_) / size_;
      g.v0 = static_cast<float>(penY_) / size_;
      g.u1 = static_cast<float>(penX_ + w) / size_;
      g.v1 = static_cast<float>(penY_ + h) / size_;
      penX_ += w + 1;
      rowHeight_ = std::max(rowHeight_, h);
      ++version_;
    } else if (w > 0 && h > 0 && !fullLogged_) {
      fullLogged_ = true;
      Log::Error("text: the glyph atlas is full; further new characters are not drawn");
    }
  }
  return glyphs_.emplace(codePoint, g).first->second;
}

float GlyphAtlas::MeasureLine(std::u32string_view line) {
  float w = 0;
  for (char32_t c : line) w += Glyph(c).advance;
  return w;
}

}  // namespace engine
