#pragma once
// Multi-line measuring on top of any ITextMetrics: explicit '\n' and word wrap to a width.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text/LineBreaker.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::ui {

struct WrappedText {
  std::vector<std::string> lines;  // at least one
  std::vector<float> lineWidths;   // one per line
  // Widest line; lines x line height.
  TextSize size;
};

// maxWidth <= 0 breaks only at '\n'. Works with every metrics source: a character's advance is what
// it adds to the line measured so far, so kerning pairs still count.
WrappedText MeasureWrapped(const ITextMetrics& metrics, std::string_view utf8, float fontSize,
                           float maxWidth);

// The same with a given advance source and line height.
WrappedText WrapWith(std::string_view utf8, float maxWidth, float lineHeight, const AdvanceFunction& advance);

}  // namespace engine::ui
