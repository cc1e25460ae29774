#pragma once
// The game's font faces, opened once through FreeType and shared by everything that measures or
// draws text: the layout's metrics and the renderer's glyph atlas read the same faces, so what is
// measured is what is drawn. The faces form a fallback chain tried character by character (Latin
// first, then CJK, then colour emoji). Outline faces are scaled to any size; a colour bitmap face
// (emoji) is drawn from its nearest strike and resampled.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/ui/text/FontLocator.h"

namespace engine::ui {

// A rasterised glyph: coverage (one byte per pixel) or straight-alpha RGBA (colour glyphs), top row
// first.
struct GlyphBitmap {
  int width = 0, height = 0;
  float bearingX = 0, bearingY = 0;  // pen to the bitmap's left / top edge, pixels, y up
  bool color = false;
  std::vector<std::uint8_t> pixels;
};

class FontFaces {
 public:
  struct GlyphId {
    int face = 0;        // index into files()
    unsigned index = 0;  // glyph index in that face; 0 is the face's missing-glyph box
  };

  // Opens the faces in fallback order; those that fail are logged and left out. Null when none opens.
  static std::shared_ptr<FontFaces> Open(const std::vector<FontFile>& files);
  // The system's bold sans-serif face, its Chinese face and its colour emoji face, as fontconfig
  // matches them; null when none is installed.
  static std::shared_ptr<FontFaces> OpenSystemFonts();
  // The faces of the current text metrics, else the system fonts opened once; null without fonts.
  static std::shared_ptr<const FontFaces> Current();
  ~FontFaces();
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;

  const std::vector<FontFile>& files() const { return files_; }
  // The first face that has `cp` (the first face's box when none has it).
  GlyphId Find(char32_t cp) const;
  // Width of `cp` after `previous` (0: line start) in ems: kerning within one face, nothing for
  // control codes and joiners, four spaces for a tab.
  float AdvanceEm(char32_t previous, char32_t cp) const;
  // Tallest line of all faces (so a line of fallback glyphs fits too), and the first face's ascent
  // and descent (descent negative), in ems.
  float lineHeightEm() const { return lineHeightEm_; }
  float ascenderEm() const { return ascenderEm_; }
  float descenderEm() const { return descenderEm_; }
  bool IsColor(int face) const;
  // Control codes, joiners and variation selectors: they take no room and draw nothing.
  static bool IsInvisible(char32_t cp);

  // Draws a glyph `pixelSize` pixels per em. strokePx > 0 gives the glyph grown outwards by that
  // many pixels (the body of an outline stroke). False when the glyph has no pixels (a space).
  // `out.pixels` keeps its capacity across calls.
  bool Render(GlyphId glyph, float pixelSize, float strokePx, GlyphBitmap& out) const;

 private:
  struct Face;
  struct Advance {
    int face = 0;
    unsigned index = 0;
    float em = 0.0f;
  };
  FontFaces();
  const Advance& AdvanceFor(char32_t cp) const;  // caller holds mutex_

  void* library_ = nullptr;  // FT_Library
  void* stroker_ = nullptr;  // FT_Stroker
  std::vector<std::unique_ptr<Face>> faces_;
  std::vector<FontFile> files_;
  float lineHeightEm_ = 1.25f, ascenderEm_ = 0.95f, descenderEm_ = -0.25f;
  // FreeType objects are not thread-safe, and the advance cache fills lazily.
  mutable std::mutex mutex_;
  mutable std::unordered_map<char32_t, Advance> advances_;
};

}  // namespace engine::ui
