// Glyphs of the shared faces: outlines larger than their letters, Chinese from the CJK face with
// strokes through its middle (a missing-glyph box is hollow), emoji in colour, and the atlas
// starting afresh after it filled up.
#include <gtest/gtest.h>

#include "platform/render/GlyphAtlas.h"
#include "platform/ui/text/FontFaces.h"

namespace engine {
namespace {

class GlyphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    faces = ui::FontFaces::Current();
    if (!faces) GTEST_SKIP() << "no font installed";
  }
  // The share of a coverage bitmap's middle half (each way) that has ink.
  static float MiddleInk(const ui::GlyphBitmap& b) {
    int ink = 0, n = 0;
    for (int y = b.height / 4; y < b.height * 3 / 4; ++y)
      for (int x = b.width / 4; x < b.width * 3 / 4; ++x, ++n)
        ink += b.pixels[static_cast<size_t>(y) * b.width + x] > 128;
    return n ? static_cast<float>(ink) / n : 0;
  }
  std::shared_ptr<const ui::FontFaces> faces;
};

TEST_F(GlyphsTest, OutlinesGrowTheLetterByTheStroke) {
  GlyphAtlas atlas(32, 512);
  const auto id = faces->Find(U'R');
  const AtlasGlyph fill = atlas.Glyph(id, 40), outline = atlas.Glyph(id, 40, 3);
  ASSERT_GT(fill.width, 0);
  EXPECT_NEAR(outline.width, fill.width + 6, 1.5f);
  EXPECT_NEAR(outline.bearingX, fill.bearingX - 3, 1.0f);
  EXPECT_NEAR(outline.bearingY, fill.bearingY + 3, 1.0f);
  EXPECT_EQ(atlas.Glyph(id, 40).u0, fill.u0) << "asked again: the same entry";
  EXPECT_NE(atlas.Glyph(id, 41).u0, fill.u0) << "another pixel size: another entry";
}

TEST_F(GlyphsTest, ChineseComesFromTheCjkFaceAsRealLetters) {
  const auto zhong = faces->Find(U'\u4E2D'), box = faces->Find(U'\U000F0000');  // private use: no face has it
  if (zhong.face == 0 || zhong.index == 0) GTEST_SKIP() << "no CJK font installed";
  ui::GlyphBitmap letter, missing;
  ASSERT_TRUE(faces->Render(zhong, 48, 0, letter));
  ASSERT_TRUE(faces->Render(box, 48, 0, missing));
  EXPECT_GT(MiddleInk(letter), 0.1f) << "the stroke through the middle of the letter";
  EXPECT_LT(MiddleInk(missing), 0.05f) << "the box is hollow";
}

TEST_F(GlyphsTest, EmojiAreDrawnInTheirColours) {
  const auto smile = faces->Find(U'\U0001F600');
  if (!faces->IsColor(smile.face)) GTEST_SKIP() << "no colour emoji font installed";
  GlyphAtlas atlas(32, 512);
  const AtlasGlyph& g = atlas.Glyph(smile, 32);
  EXPECT_TRUE(g.color);
  // Resampled from its strike to the asked size: as wide as the layout measures it.
  EXPECT_NEAR(g.width, faces->AdvanceEm(0, U'\U0001F600') * 32, 2.0f);
  EXPECT_GT(g.width, 24);
}

TEST_F(GlyphsTest, AFullAtlasStartsAfreshNextFrame) {
  GlyphAtlas atlas(32, 128);
  const auto generation = atlas.generation();
  int drawn = 0;
  for (char32_t c = U'A'; c <= U'Z'; ++c) drawn += atlas.Glyph(faces->Find(c), 60).width > 0;
  EXPECT_LT(drawn, 26) << "128 pixels hold only some letters of 60 pixels";
  EXPECT_EQ(atlas.generation(), generation);
  atlas.BeginFrame();
  EXPECT_GT(atlas.generation(), generation) << "cached coordinates are stale now";
  EXPECT_GT(atlas.Glyph(faces->Find(U'Z'), 60).width, 0) << "room again";
}

}  // namespace
}  // namespace engine
