#pragma once
// Text metrics from real font files through FreeType: advances and kerning per code point, scaled
// to the font size, with a fallback chain of faces (Latin first, then CJK) tried glyph by glyph.
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/text/FontLocator.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::ui {

class FreeTypeTextMetrics final : public ITextMetrics {
 public:
  // Opens the faces in fallback order; faces that fail to open are logged and left out. Null when
  // none opens.
  static std::unique_ptr<FreeTypeTextMetrics> Open(const std::vector<FontFile>& faces);
  // The system's sans-serif face for Latin and its sans-serif face for Chinese, as fontconfig
  // matches them; null when neither is installed.
  static std::unique_ptr<FreeTypeTextMetrics> OpenSystemFonts();
  ~FreeTypeTextMetrics() override;

  TextSize MeasureLine(std::string_view utf8, float fontSize) const override;
  // The tallest line height among the faces, so a line of fallback glyphs fits as well.
  float LineHeight(float fontSize) const override;
  WrappedText MeasureWrapped(std::string_view utf8, float fontSize, float maxWidth) const;

  // Width of `cp` after `previous` (0: none) on one line, kerning included.
  float Advance(char32_t previous, char32_t cp, float fontSize) const;
  // Index into faces() of the face that draws `cp` (0 when no face has it: the first face's
  // missing-glyph box is measured).
  int FaceFor(char32_t cp) const;
  const std::vector<FontFile>& faces() const { return files_; }

 private:
  struct Glyph {
    int face = 0;
    unsigned index = 0;    // glyph index in that face
    float advance = 0.0f;  // in ems
  };
  struct Face;
  FreeTypeTextMetrics();
  const Glyph& GlyphFor(char32_t cp) const;  // caller holds mutex_
  float AdvanceLocked(char32_t previous, char32_t cp) const;

  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Face>> faces_;
  std::vector<FontFile> files_;
  float lineHeightEm_ = 1.25f;
  // FreeType objects are not thread-safe, and the glyph cache fills lazily.
  mutable std::mutex mutex_;
  mutable std::unordered_map<char32_t, Glyph> cache_;
};

}  // namespace engine::ui
