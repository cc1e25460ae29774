#pragma once
// Text metrics from real font files through FreeType: advances and kerning per code point, scaled
// to the font size, over the shared font faces (FontFaces.h) that the renderer draws with.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/text/FontFaces.h"
#include "platform/ui/text/FontLocator.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::ui {

class FreeTypeTextMetrics final : public ITextMetrics {
 public:
  // Opens the faces in fallback order; faces that fail to open are logged and left out. Null when
  // none opens.
  static std::unique_ptr<FreeTypeTextMetrics> Open(const std::vector<FontFile>& faces);
  // The system's faces (FontFaces::OpenSystemFonts); null when none is installed.
  static std::unique_ptr<FreeTypeTextMetrics> OpenSystemFonts();
  explicit FreeTypeTextMetrics(std::shared_ptr<FontFaces> faces) : faces_(std::move(faces)) {}

  TextSize MeasureLine(std::string_view utf8, float fontSize) const override;
  float LineHeight(float fontSize) const override;
  float Ascender(float fontSize) const override;
  std::shared_ptr<const FontFaces> fontFaces() const override { return faces_; }
  WrappedText MeasureWrapped(std::string_view utf8, float fontSize, float maxWidth) const;

  // Width of `cp` after `previous` (0: none) on one line, kerning included.
  float Advance(char32_t previous, char32_t cp, float fontSize) const;
  // Index into faces() of the face that draws `cp` (0 when no face has it: the first face's
  // missing-glyph box is measured).
  int FaceFor(char32_t cp) const;
  const std::vector<FontFile>& faces() const { return faces_->files(); }

 private:
  std::shared_ptr<FontFaces> faces_;
};

}  // namespace engine::ui
