/*
 * Measures single and wrapped text by scaling the em values of a shared FontFaces to a font size.
 * MeasureLine and MeasureWrapped both take widths from AdvanceEm, so they agree on kerning and
 * fallback faces.
 */
#include "platform/ui/text/FreeTypeTextMetrics.h"

#include <algorithm>

#include "platform/core/Utf8.h"

namespace engine::ui {

std::unique_ptr<FreeTypeTextMetrics> FreeTypeTextMetrics::Open(const std::vector<FontFile>& files) {
  auto faces = FontFaces::Open(files);
  return faces ? std::make_unique<FreeTypeTextMetrics>(std::move(faces)) : nullptr;
}

std::unique_ptr<FreeTypeTextMetrics> FreeTypeTextMetrics::OpenSystemFonts() {
  auto faces = FontFaces::OpenSystemFonts();
  return faces ? std::make_unique<FreeTypeTextMetrics>(std::move(faces)) : nullptr;
}

float FreeTypeTextMetrics::Advance(char32_t previous, char32_t cp, float fontSize) const {
  return faces_->AdvanceEm(previous, cp) * fontSize;
}

int FreeTypeTextMetrics::FaceFor(char32_t cp) const { return faces_->Find(cp).face; }

// Empty text has zero width but a full line height. The clamp stops negative advances or kerning
// from giving a negative width.
TextSize FreeTypeTextMetrics::MeasureLine(std::string_view utf8, float fontSize) const {
  float ems = 0.0f;
  char32_t prev = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    ems += faces_->AdvanceEm(prev, cp);
    prev = cp;
  }
  return {std::max(0.0f, ems * fontSize), LineHeight(fontSize)};
}

float FreeTypeTextMetrics::LineHeight(float fontSize) const { return faces_->lineHeightEm() * fontSize; }

float FreeTypeTextMetrics::Ascender(float fontSize) const {
  // The first face's ascent, centred in the (possibly taller) shared line.
  const float em = faces_->ascenderEm() - faces_->descenderEm();
  // With a line of 1.4 em, ascent 0.95 and descent -0.25, the spare 0.2 em is halved: 0.1 + 0.95 =
  // 1.05 em, or 21 pixels at size 20.
  return (faces_->lineHeightEm() - em) * 0.5f * fontSize + faces_->ascenderEm() * fontSize;
}

WrappedText FreeTypeTextMetrics::MeasureWrapped(std::string_view utf8, float fontSize, float maxWidth) const {
  auto advance = [&](char32_t previous, char32_t cp) { return faces_->AdvanceEm(previous, cp) * fontSize; };
  return WrapWith(utf8, maxWidth, LineHeight(fontSize), advance);
}

}  // namespace engine::ui
