/*
 * Measures wrapped text by giving BreakLines a per-character advance and collecting the lines it
 * returns. MeasureWrapped chooses the source of that advance, the font faces when the metrics have
 * them and measured strings otherwise, and both paths end in WrapWith, which builds the result.
 */
#include "platform/ui/text/TextLayout.h"

#include "platform/core/Utf8.h"
#include "platform/ui/text/FontFaces.h"

namespace engine::ui {

WrappedText MeasureWrapped(const ITextMetrics& metrics, std::string_view utf8, float fontSize,
                           float maxWidth) {
  if (auto faces = metrics.fontFaces()) {
    // The faces' own advances: the same sums as MeasureLine, without measuring pairs of strings.
    auto advance = [&](char32_t previous, char32_t cp) { return faces->AdvanceEm(previous, cp) * fontSize; };
    return WrapWith(utf8, maxWidth, metrics.LineHeight(fontSize), advance);
  }
  std::string pair;
  // Kerning is found by subtraction: for 'V' after 'A' the advance is width("AV") - width("A"). At
  // a line start previous is 0 and the character's own width counts.
  auto advance = [&](char32_t previous, char32_t cp) {
    pair.clear();
    if (previous) AppendUtf8(pair, previous);
    AppendUtf8(pair, cp);
    float w = metrics.MeasureLine(pair, fontSize).width;
    if (previous) {
      pair.clear();
      AppendUtf8(pair, previous);
      w -= metrics.MeasureLine(pair, fontSize).width;
    }
    return w;
  };
  return WrapWith(utf8, maxWidth, metrics.LineHeight(fontSize), advance);
}

WrappedText WrapWith(std::string_view utf8, float maxWidth, float lineHeight,
                     const AdvanceFunction& advance) {
  WrappedText out;
  for (auto& line : BreakLines(utf8, maxWidth, advance)) {
    out.size.width = line.width > out.size.width ? line.width : out.size.width;
    out.lineWidths.push_back(line.width);
    out.lines.push_back(std::move(line.text));
  }
  // Three lines at a line height of 20 give 60.
  out.size.height = static_cast<float>(out.lines.size()) * lineHeight;
  return out;
}

}  // namespace engine::ui
