#pragma once
// How wide and high text is. One metrics object serves the toolkit; FixedTextMetrics is the default
// (no font needed): 0.6 x font size per narrow character, 1.0 x per wide (CJK, full width, emoji)
// character, lines 1.25 x font size high.
#include <memory>
#include <string_view>

namespace engine::ui {

class FontFaces;

struct TextSize {
  float width = 0.0f;
  float height = 0.0f;
};

class ITextMetrics {
 public:
  virtual ~ITextMetrics() = default;
  // One line of UTF-8 text (no line breaks); height is the line height.
  virtual TextSize MeasureLine(std::string_view utf8, float fontSize) const = 0;
  virtual float LineHeight(float fontSize) const { return fontSize * 1.25f; }
  // Distance from a line's top to its baseline.
  virtual float Ascender(float fontSize) const { return fontSize; }
  // The faces behind the metrics, for drawing with the same glyphs; null for approximations.
  virtual std::shared_ptr<const FontFaces> fontFaces() const { return nullptr; }
};

class FixedTextMetrics : public ITextMetrics {
 public:
  TextSize MeasureLine(std::string_view utf8, float fontSize) const override;
};

// The metrics in use (FixedTextMetrics until set); null restores the default.
const ITextMetrics& CurrentTextMetrics();
void SetTextMetrics(std::shared_ptr<const ITextMetrics> metrics);

}  // namespace engine::ui
