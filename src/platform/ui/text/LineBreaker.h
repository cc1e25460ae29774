#pragma once
// Splits text into lines: at every '\n', and where a line would grow wider than the limit, at the
// last space or next to an ideograph (CJK text has no spaces); a word wider than the whole limit is
// cut between characters. Measuring is left to the caller, so every metrics source shares the rules.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextLine {
  std::string text;  // UTF-8, without the '\n' and without the spaces a soft break swallowed
  float width = 0.0f;
};

// Width of `cp` when it follows `previous` on the same line (kerning included); previous is 0 at the
// start of a line.
using AdvanceFunction = std::function<float(char32_t previous, char32_t cp)>;

// maxWidth <= 0 wraps only at '\n'. Always at least one line ("" gives one empty line).
std::vector<TextLine> BreakLines(std::string_view utf8, float maxWidth, const AdvanceFunction& advance);

// True for code points that may start or end a line on their own (ideographs, kana, hangul,
// full-width forms).
bool IsIdeographic(char32_t cp);

}  // namespace engine::ui
