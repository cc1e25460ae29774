#pragma once
// Glyphs rasterised by FreeType into one RGBA texture (white, coverage in alpha), packed in rows as
// they are first asked for, for 3D text and the frame-time overlay. Pixel size is fixed per atlas;
// text is scaled from it. When the atlas is full, new glyphs come back empty (logged once).
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v = 0 at the top row
  float width = 0, height = 0;           // bitmap size in pixels
  float bearingX = 0, bearingY = 0;      // pen to bitmap left / top edge, pixels (y up)
  float advance = 0;                     // pixels
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int pixelSize = 32, int textureSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // False when no font could be opened (text is then not drawn; logged once).
  bool available() const { return face_ != nullptr; }
  const AtlasGlyph& Glyph(char32_t codePoint);
  int pixelSize() const { return pixelSize_; }
  float ascender() const { return ascender_; }
  float lineHeight() const { return lineHeight_; }
  // Width in pixels of one line at the atlas size.
  float MeasureLine(std::u32string_view line);

  int textureSize() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Counts changes, so the GPU copy knows when to upload again.
  std::uint64_t version() const { return version_; }

 private:
  int pixelSize_, size_;
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  float ascender_ = 0, lineHeight_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool fullLogged_ = false;
  std::uint64_t version_ = 1;
};

}  // namespace engine
