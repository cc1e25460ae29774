/*
 * Tests the font-independent half of text layout with made-up character widths, so that expected
 * lines and widths can be worked out by hand. UTF-8 decoding comes first, since line breaking
 * works on code points; then BreakLines is run with a simple advance function, and finally
 * MeasureWrapped joins the breaker to the fixed metrics.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Utf8.h"
#include "platform/ui/text/LineBreaker.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::ui {
namespace {

TEST(Utf8Test, DecodesValidAndReplacesEachBadByte) {
  struct Case {
    std::string in;
    std::u32string want;
  };
  // A bad sequence yields one U+FFFD for each of its bytes, not one for the whole: the cut-off
  // character leaves two bytes and two marks, the encoded surrogate three.
  const std::vector<Case> cases = {
      {"", U""},
      {"Ab", U"Ab"},
      {"\xC3\xA9", U"\u00E9"},  // é
      {"\xE4\xB8\xAD\xE6\x96\x87", U"中文"},
      {"\xF0\x9F\x98\x80!", U"\U0001F600!"},              // emoji, four bytes
      {"a\xE4\xB8", U"a\uFFFD\uFFFD"},                    // cut off at the end
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // UTF-16 surrogate
      {"\x80x", U"\uFFFDx"},                              // stray continuation byte
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.in), c.want) << "input bytes: " << c.in.size();
  }
  const std::u32string mixed = U"a\u00E9中\U0001F600";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(mixed)), mixed);
  // A lone surrogate has no valid UTF-8 form, so the encoder writes the three bytes of U+FFFD
  // instead.
  EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

// Every character 10 wide, ideographs 20; "AV" kerns by -3.
float TestAdvance(char32_t previous, char32_t cp) {
  float w = IsIdeographic(cp) ? 20.0f : 10.0f;
  if (previous == U'A' && cp == U'V') w -= 3.0f;
  return w;
}

std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

TEST(LineBreakerTest, BreaksAsExpected) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    float maxWidth;
    Lines want;
  };
  // Widths follow from TestAdvance. "aaa bbb" is 70 and fits in 75, the next word does not, and
  // the space between them is dropped. "aaa bbb." would be 80, and as the full stop may not start
  // a line, the whole word moves down. A line exactly as wide as the limit still fits.
  const std::vector<Case> cases = {
      {"empty text is one empty line", "", 100, {""}},
      {"no limit keeps spaces", "aa bb  ", 0, {"aa bb  "}},
      {"explicit breaks", "a\n\nb\r\nc", 0, {"a", "", "b", "c"}},
      {"fits exactly", "aaaa bbbb", 90, {"aaaa bbbb"}},
      {"wraps at the last space and drops it", "aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
      {"runs of spaces vanish at a soft break", "aaa     bbb", 50, {"aaa", "bbb"}},
      {"a word wider than the limit is cut", "abcdefgh", 30, {"abc", "def", "gh"}},
      {"at least one character per line", "ab", 5, {"a", "b"}},
      {"ideographs break anywhere", "中文中文中", 60, {"中文中", "文中"}},
      {"latin next to ideographs", "ab中文", 50, {"ab中", "文"}},
      {"closing punctuation stays with its word", "aaa bbb.", 75, {"aaa", "bbb."}},
      {"ideographic full stop stays too", "中文。", 45, {"中", "文。"}},
      {"wrap inside a paragraph after a hard break", "aa\nbbb ccc", 40, {"aa", "bbb", "ccc"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(BreakLines(c.text, c.maxWidth, TestAdvance)), c.want) << c.name;
  }
}

TEST(LineBreakerTest, WidthsCountKerningButNotAcrossLineStarts) {
  auto lines = BreakLines("AV\nV", 0, TestAdvance);
  ASSERT_EQ(lines.size(), 2u);
  // A is 10 and V after it 10 - 3 = 7. The V after the line break has no predecessor and counts
  // its full 10.
  EXPECT_FLOAT_EQ(lines[0].width, 17.0f);
  EXPECT_FLOAT_EQ(lines[1].width, 10.0f);
  // A word cut between A and V: the V starting the second line is not kerned.
  lines = BreakLines("xAVy", 20, TestAdvance);
  // "xA" fills the limit of 20, so even a kerned V at 7 has to move. On its new line it is 10 wide
  // again, and with y makes 20; a leftover kerning would show as 17.
  ASSERT_EQ(Texts(lines), (std::vector<std::string>{"xA", "Vy"}));
  EXPECT_FLOAT_EQ(lines[1].width, 20.0f);
}

TEST(MeasureWrappedTest, WorksOnTheFixedApproximation) {
  FixedTextMetrics fixed;
  const float one = fixed.MeasureLine("a", 20).width;
  ASSERT_GT(one, 0.0f);
  // Room for seven and a half characters: "aaa bbb" takes seven, so the third word must wrap.
  auto w = MeasureWrapped(fixed, "aaa bbb ccc", 20, one * 7.5f);
  EXPECT_EQ(w.lines, (std::vector<std::string>{"aaa bbb", "ccc"}));
  EXPECT_FLOAT_EQ(w.size.width, fixed.MeasureLine("aaa bbb", 20).width);
  EXPECT_FLOAT_EQ(w.size.height, 2 * fixed.LineHeight(20));
  ASSERT_EQ(w.lineWidths.size(), 2u);
  EXPECT_FLOAT_EQ(w.lineWidths[1], fixed.MeasureLine("ccc", 20).width);
  // Wide characters count as wide in the approximation as well.
  EXPECT_GT(fixed.MeasureLine("中", 20).width, one);
}

}  // namespace
}  // namespace engine::ui
