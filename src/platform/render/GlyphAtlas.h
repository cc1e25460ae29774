#pragma once
// Glyphs of the shared font faces (platform/ui/text/FontFaces.h: the faces the UI layout measures
// with) rasterised by FreeType into one RGBA texture: coverage glyphs are white with coverage in
// alpha, colour glyphs (emoji) keep their colours. Glyphs are packed in rows as they are first asked
// for, one entry per glyph, pixel size and stroke, so text drawn at the window's pixel size is crisp.
// The corner texel is solid white, for solid fills drawn in the same batch. When the texture is
// full, new glyphs come back empty for the rest of the frame and the next BeginFrame starts the
// atlas afresh (generation() tells users that cached texture coordinates are gone).
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/text/FontFaces.h"

namespace engine {

struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v = 0 at the top row
  float width = 0, height = 0;           // bitmap size in pixels
  float bearingX = 0, bearingY = 0;      // pen to bitmap left / top edge, pixels (y up)
  float advance = 0;                     // pixels (3D text glyphs only)
  bool color = false;                    // an emoji: drawn with its own colours
};

class GlyphAtlas {
 public:
  // `pixelSize` is the size of the 3D-text glyphs, which are scaled from it.
  explicit GlyphAtlas(int pixelSize = 32, int textureSize = 2048);
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Once per frame before any glyph is asked for: follows a change of the current font faces and
  // clears the atlas when it ran full in the last frame.
  void BeginFrame();
  // False when no font could be opened (text is then not drawn; logged once).
  bool available() const { return faces_ != nullptr; }
  const ui::FontFaces* faces() const { return faces_.get(); }

  // 3D text: a character at the atlas pixel size, through the faces' fallback chain.
  const AtlasGlyph& Glyph(char32_t codePoint);
  int pixelSize() const { return pixelSize_; }
  float ascender() const { return ascender_; }
  float lineHeight() const { return lineHeight_; }
  // Width in pixels of one line at the atlas size.
  float MeasureLine(std::u32string_view line);

  // UI text: a glyph at `pixelSize` (quarter pixels), grown by `strokePx` for outline strokes.
  const AtlasGlyph& Glyph(ui::FontFaces::GlyphId glyph, float pixelSize, float strokePx = 0);

  int textureSize() const { return size_; }
  // Texture coordinate of the middle of the solid white corner.
  float solidTexel() const { return 2.0f / static_cast<float>(size_); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Counts changes, so the GPU copy knows when to upload again.
  std::uint64_t version() const { return version_; }
  // Rows changed since the last TakeDirtyRows (empty range: none), for uploading only those.
  void TakeDirtyRows(int& firstRow, int& endRow);
  // Counts clears; texture coordinates fetched under an older generation are stale.
  std::uint64_t generation() const { return generation_; }
  // Glyphs rasterised since the atlas was made (a benchmark's "glyph work").
  std::uint64_t glyphsRasterised() const { return rasterised_; }

 private:
  void Clear();
  void UseFaces(std::shared_ptr<const ui::FontFaces> faces);
  bool Pack(const ui::GlyphBitmap& bitmap, AtlasGlyph& g);

  int pixelSize_, size_;
  std::shared_ptr<const ui::FontFaces> faces_;
  float ascender_ = 0, lineHeight_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  std::unordered_map<char32_t, AtlasGlyph> characters_;
  ui::GlyphBitmap scratch_;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  int dirtyBegin_ = 0, dirtyEnd_ = 0;
  bool full_ = false, fullLogged_ = false, missingLogged_ = false;
  std::uint64_t version_ = 1, generation_ = 1, rasterised_ = 0;
};

}  // namespace engine
