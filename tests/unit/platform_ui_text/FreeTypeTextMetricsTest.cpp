/*
 * Checks text measurement with the fonts installed on the machine, so expectations are relations
 * between measurements and not fixed widths. The fixture opens the system fonts once and shares
 * them read-only among its tests, which skip when no font is found. Those tests cover line widths,
 * kerning, fallback to a CJK face, wrapping and odd code points. The two plain tests at the end
 * need no fixture: one feeds Open unusable files, the other checks which implementation the
 * factory picks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/text/FreeTypeTextMetrics.h"
#include "platform/ui/text/TextMetricsFactory.h"

namespace engine::ui {
namespace {

class FreeTypeTextMetricsTest : public ::testing::Test {
 protected:
  // release() hands ownership to the static raw pointer, which TearDownTestSuite deletes. The
  // pointer is null when no font could be opened, and SetUp then skips each test.
  static void SetUpTestSuite() { metrics_ = FreeTypeTextMetrics::OpenSystemFonts().release(); }
  static void TearDownTestSuite() {
    delete metrics_;
    metrics_ = nullptr;
  }
  void SetUp() override {
    if (!metrics_) GTEST_SKIP() << "no system font found (install fonts-dejavu-core)";
  }
  static const FreeTypeTextMetrics& m() { return *metrics_; }
  static FreeTypeTextMetrics* metrics_;
};
FreeTypeTextMetrics* FreeTypeTextMetricsTest::metrics_ = nullptr;

TEST_F(FreeTypeTextMetricsTest, WidthGrowsWithTextAndScalesWithSize) {
  const float a = m().MeasureLine("Road", 20).width;
  const float b = m().MeasureLine("Roadbrawl", 20).width;
  EXPECT_GT(a, 0.0f);
  EXPECT_GT(b, a);
  EXPECT_NEAR(m().MeasureLine("Roadbrawl", 40).width, 2 * b, 1e-3f);
  EXPECT_GT(m().MeasureLine("WWW", 20).width, m().MeasureLine("iii", 20).width);  // proportional
  EXPECT_FLOAT_EQ(m().MeasureLine("", 20).width, 0.0f);
  EXPECT_GT(m().LineHeight(20), 20.0f * 0.9f);
  EXPECT_FLOAT_EQ(m().MeasureLine("x", 20).height, m().LineHeight(20));
}

TEST_F(FreeTypeTextMetricsTest, KerningNeverWidensAPair) {
  const float pair = m().MeasureLine("AV", 40).width;
  const float apart = m().MeasureLine("A", 40).width + m().MeasureLine("V", 40).width;
  EXPECT_LE(pair, apart + 1e-3f);
  // Advance takes the previous character first, and 0 stands for the start of a line, where
  // nothing can kern. Adding up the advances one by one must give the same width as measuring the
  // whole pair.
  EXPECT_FLOAT_EQ(m().Advance(U'A', U'V', 40) + m().Advance(0, U'A', 40), pair);
}

TEST_F(FreeTypeTextMetricsTest, CjkFallsBackToTheCjkFaceAndIsWider) {
  // Face 0 is the main face, so an index of 0 for a Chinese character means that no fallback face
  // offers it.
  if (m().faces().size() < 2 || m().FaceFor(U'中') == 0) GTEST_SKIP() << "no CJK font installed";
  EXPECT_EQ(m().FaceFor(U'a'), 0);
  EXPECT_GT(m().FaceFor(U'中'), 0);
  const float cjkPerChar = m().MeasureLine("中文字", 20).width / 3;
  const float latinPerChar = m().MeasureLine("abc", 20).width / 3;
  EXPECT_GT(cjkPerChar, latinPerChar);
  // Mixed text is the sum of its parts (no kerning across faces).
  EXPECT_NEAR(m().MeasureLine("abc中文字", 20).width, 3 * (cjkPerChar + latinPerChar), 1e-3f);
}

TEST_F(FreeTypeTextMetricsTest, WrapsAtSpacesAndKeepsLineBreaks) {
  // The extra unit absorbs rounding, so "the quick" just fits while adding "brown" does not.
  const float limit = m().MeasureLine("the quick", 20).width + 1.0f;
  auto w = m().MeasureWrapped("the quick brown fox\nend", 20, limit);
  ASSERT_GE(w.lines.size(), 3u);
  EXPECT_EQ(w.lines.front(), "the quick");
  EXPECT_EQ(w.lines.back(), "end");
  for (size_t i = 0; i < w.lines.size(); ++i) {
    EXPECT_LE(w.lineWidths[i], limit) << w.lines[i];
    // Only "the quick" may hold a space, at index 3. A space left at the start or end of a wrapped
    // line would fail here, and so would "brown fox" kept together.
    EXPECT_EQ(w.lines[i].find(' '), w.lines[i] == "the quick" ? 3u : std::string::npos) << w.lines[i];
  }
  EXPECT_FLOAT_EQ(w.size.height, w.lines.size() * m().LineHeight(20));
  // The reported width is that of the widest line, not the limit that was passed in.
  EXPECT_FLOAT_EQ(w.size.width, m().MeasureLine("the quick", 20).width);

  // A limit of 0 turns wrapping off, so only the explicit line break splits the text.
  auto unwrapped = m().MeasureWrapped("one\ntwo two", 20, 0);
  EXPECT_EQ(unwrapped.lines, (std::vector<std::string>{"one", "two two"}));
  EXPECT_FLOAT_EQ(unwrapped.size.width, m().MeasureLine("two two", 20).width);
}

TEST_F(FreeTypeTextMetricsTest, OddCodePointsMeasureWithoutFailing) {
  // Control codes and joiners take no room; a missing glyph still measures as the box it draws.
  EXPECT_FLOAT_EQ(m().MeasureLine("a\x01\xE2\x80\x8B", 20).width, m().MeasureLine("a", 20).width);
  EXPECT_GT(m().MeasureLine("\xF3\xB0\x80\x80", 20).width, 0.0f);  // private use, in no face
  EXPECT_GT(m().MeasureLine("\xFF\xFE", 20).width, 0.0f);          // invalid bytes as U+FFFD
}

TEST(FreeTypeOpenTest, MissingOrBadFontFilesAreLoggedAndSkipped) {
  LogCapture cap;
  EXPECT_EQ(FreeTypeTextMetrics::Open({{"/nonexistent/font.ttf", 0, ""}}), nullptr);
  EXPECT_TRUE(cap.Contains("cannot open font \"/nonexistent/font.ttf\""));
  EXPECT_EQ(FreeTypeTextMetrics::Open({}), nullptr);
  // This file exists but is not a font, so it fails on its contents and not on a missing path;
  // Open still answers with null.
  EXPECT_EQ(FreeTypeTextMetrics::Open({{std::string(ROADBRAWL_SOURCE_DIR) + "/CMakeLists.txt", 0, ""}}),
            nullptr);
}

TEST(CreateTextMetricsTest, PicksFreeTypeWhenAFontExistsAndSaysWhich) {
  LogCapture cap;
  auto metrics = CreateTextMetrics();
  ASSERT_NE(metrics, nullptr);
  // The expected outcome depends on the machine, so the same font lookup is made here and decides
  // which implementation and log line must appear.
  const bool haveFont = FontLocator::Find("sans-serif", U'A').has_value();
  if (haveFont) {
    EXPECT_NE(dynamic_cast<const FreeTypeTextMetrics*>(metrics.get()), nullptr);
    EXPECT_TRUE(cap.Contains("Text metrics: FreeType"));
  } else {
    EXPECT_NE(dynamic_cast<const FixedTextMetrics*>(metrics.get()), nullptr);
    EXPECT_TRUE(cap.Contains("fixed approximation"));
  }
  EXPECT_GT(metrics->MeasureLine("abc", 20).width, 0.0f);
}

}  // namespace
}  // namespace engine::ui
