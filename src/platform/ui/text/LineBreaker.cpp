#include "platform/ui/text/LineBreaker.h"

#include <string_view>

#include "platform/core/Utf8.h"

namespace engine::ui {

namespace {

bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// Punctuation that must not begin a line: it stays with the character before it.
bool IsClosingPunctuation(char32_t cp) {
  static constexpr std::u32string_view kClosing =
      U",.!?;:)]}\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011\u2019\u201D";
  return kClosing.find(cp) != std::u32string_view::npos;
}

// One paragraph (text between '\n's) measured character by character.
class Paragraph {
 public:
  Paragraph(std::u32string_view cps, const AdvanceFunction& advance) : cps_(cps) {
    widths_.reserve(cps.size());
    kerns_.reserve(cps.size());
    char32_t prev = 0;
    for (char32_t cp : cps) {
      const float alone = advance(0, cp);
      const float after = prev ? advance(prev, cp) : alone;
      widths_.push_back(after);
      kerns_.push_back(after - alone);
      prev = cp;
    }
  }
  size_t size() const { return cps_.size(); }
  char32_t at(size_t i) const { return cps_[i]; }
  // Width of [begin, end) as one line: the first character has no left neighbour.
  float Width(size_t begin, size_t end) const {
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += widths_[i];
    if (end > begin) w -= kerns_[begin];
    return w;
  }
  // Width that character i adds to a line (without its kerning when it starts the line).
  float WidthAt(size_t i, bool startsLine) const { return startsLine ? widths_[i] - kerns_[i] : widths_[i]; }
  TextLine Line(size_t begin, size_t end) const {
    return {EncodeUtf8(cps_.substr(begin, end - begin)), Width(begin, end)};
  }

 private:
  std::u32string_view cps_;
  std::vector<float> widths_, kerns_;
};

// May a line end between cps[i - 1] and cps[i] (0 < i < size)?
bool CanBreakBefore(const Paragraph& p, size_t i) {
  const char32_t before = p.at(i - 1), cp = p.at(i);
  if (IsClosingPunctuation(cp) || IsSpace(cp)) return false;
  return IsSpace(before) || IsIdeographic(before) || IsIdeographic(cp);
}

void WrapParagraph(const Paragraph& p, float maxWidth, std::vector<TextLine>& out) {
  size_t start = 0;
  const size_t n = p.size();
  while (start < n) {
    // Grow the line while it fits; remember the last place it may end.
    size_t end = start, lastBreak = start;
    float width = 0.0f;
    while (end < n) {
      if (end > start && CanBreakBefore(p, end)) lastBreak = end;
      width += p.WidthAt(end, end == start);
      // Spaces never force a break: they hang past the edge and are dropped at a soft break.
      if (width > maxWidth && end > start && !IsSpace(p.at(end))) break;
      ++end;
    }
    if (end >= n) {
      out.push_back(p.Line(start, n));
      return;
    }
    // Cut at the last break opportunity, or between characters when the word alone is too wide.
    size_t cut = lastBreak > start ? lastBreak : end;
    size_t trimmed = cut;
    while (trimmed > start && IsSpace(p.at(trimmed - 1))) --trimmed;
    if (trimmed == start) trimmed = cut;  // a line of spaces only: keep them rather than loop
    out.push_back(p.Line(start, trimmed));
    start = cut;
    while (start < n && IsSpace(p.at(start))) ++start;
  }
}

}  // namespace

bool IsIdeographic(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x2FFF) ||    // CJK radicals, Kangxi
         (cp >= 0x3000 && cp <= 0x30FF) ||    // CJK punctuation, hiragana, katakana
         (cp >= 0x3100 && cp <= 0x9FFF) ||    // bopomofo ... unified ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||    // hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||    // compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFFEF) ||    // full-width forms
         (cp >= 0x1F300 && cp <= 0x1FAFF) ||  // emoji stand alone as well
         (cp >= 0x20000 && cp <= 0x3FFFF);    // supplementary ideographs
}

std::vector<TextLine> BreakLines(std::string_view utf8, float maxWidth, const AdvanceFunction& advance) {
  const std::u32string cps = DecodeUtf8(utf8);
  std::vector<TextLine> lines;
  size_t begin = 0;
  while (true) {
    size_t end = cps.find(U'\n', begin);
    if (end == std::u32string::npos) end = cps.size();
    size_t stop = end;
    if (stop > begin && cps[stop - 1] == U'\r') --stop;  // "\r\n" line ends
    const std::u32string_view piece(cps.data() + begin, stop - begin);
    Paragraph paragraph(piece, advance);
    if (piece.empty()) {
      lines.push_back({});
    } else if (maxWidth <= 0.0f) {
      lines.push_back(paragraph.Line(0, piece.size()));
    } else {
      WrapParagraph(paragraph, maxWidth, lines);
    }
    if (end >= cps.size()) break;
    begin = end + 1;
  }
  return lines;
}

}  // namespace engine::ui
