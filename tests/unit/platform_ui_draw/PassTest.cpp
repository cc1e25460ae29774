// The UI pass over a stage: transforms, the pressed look, clipping and culling, alpha and grey,
// what is drawn last, loaders' textures, the portrait column, and text that does no glyph work
// while it does not change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/GlyphAtlas.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/draw/UIRenderPass.h"
#include "platform/ui/text/TextMetricsFactory.h"
#include "unit/platform_ui/UiTestSupport.h"
#include "unit/platform_ui_draw/DrawTestSupport.h"

namespace engine::ui::testing {
namespace {

// One UIRenderPass belongs to each test, while the glyph atlas is a static shared by the whole
// run. Glyphs rasterised by one test are therefore still cached in the next, so tests compare
// atlas counters with a reading taken earlier and never with fixed totals.
class PassTest : public UiTest {
 protected:
  UIComponent& root() { return UIStage::Instance().root(); }
  // The outline width passed to DrawRect is 0, so what the pass covers comes from the fill alone
  // and a box or area check needs no allowance for a line.
  std::shared_ptr<UIGraph> Graph(float x, float y, float w, float h, Color fill, UIComponent* parent) {
    auto g = std::make_shared<UIGraph>();
    g->SetXY(x, y);
    g->DrawRect(w, h, 0, Color::black, fill);
    parent->AddChild(g);
    return g;
  }
  // The result is a reference, not a copy. Each test finishes reading one list, or copies out a
  // Box or a count, before it builds again.
  const UiDrawList& Build() { return pass.Build(atlas(), UIStage::Instance().screenSize()); }
  static GlyphAtlas& atlas() {
    static GlyphAtlas a(32, 512);
    return a;
  }
  UIRenderPass pass;
};

TEST_F(PassTest, APressedButtonShrinksAboutItsCentreAndShowsItsEdgeColour) {
  auto button = std::make_shared<UIButton>();
  button->SetXY(100, 100);
  button->SetSize(200, 80);
  root().AddChild(button);
  auto face = Graph(0, 0, 200, 80, Color::green, button.get());
  face->SetEdge(6, Color::blue);
  const Box up = VisibleBox(Build());
  // A soft edge fades over one pixel across the outline, so the first vertices with any alpha lie
  // half a pixel inside: 100 + 0.5 on the left and 300 - 0.5 on the right.
  EXPECT_NEAR(up.x0, 100.5f, 1e-3f);
  EXPECT_NEAR(up.x1, 299.5f, 1e-3f);

  UIStage::Instance().TouchBeginUI({150, 120});
  ASSERT_TRUE(button->pressed());
  const UiDrawList& down = Build();
  const Box pressed = VisibleBox(down);
  // The button spans 100 to 300 and scales about x = 200, so its left edge moves to 200 - 100 *
  // scale. A scale of 0.9, for example, would give 110, plus 0.45 for the scaled half pixel of
  // soft edge.
  EXPECT_NEAR(pressed.x0, 200 - 100 * UIRenderPass::kPressedScale + 0.5f * UIRenderPass::kPressedScale,
              0.05f);
  // The same about y = 140, the middle of 100 to 180, this time for the bottom edge.
  EXPECT_NEAR(pressed.y1, 140 + 40 * UIRenderPass::kPressedScale - 0.5f * UIRenderPass::kPressedScale, 0.05f);
  bool green = false;
  // The whole packed colour is compared, alpha included, so this looks for fully opaque green; a
  // faded green vertex would not match.
  for (const UiVertex& v : down.vertices()) green = green || v.color == PackUiColor(Color::green);
  EXPECT_FALSE(green) << "the face is drawn in the edge colour while pressed";
  UIStage::Instance().TouchEndUI({150, 120});
  EXPECT_FALSE(button->pressed());
}

TEST_F(PassTest, ListsClipTheirItemsAndSkipThoseOutOfView) {
  auto list = std::make_shared<UIList>();
  list->SetXY(20, 30);
  list->SetSize(100, 100);
  root().AddChild(list);
  for (int i = 0; i < 5; ++i) Graph(0, 0, 100, 100, Color::red, list.get());
  // All five items were added at (0, 0), so a height of 500 shows that the list itself stacked
  // them.
  ASSERT_EQ(list->contentHeight(), 500.0f);
  const UiDrawList& first = Build();
  // Coverage ignores clip rectangles and adds up whatever was emitted. Drawing all five items
  // would give 50000, so about 10000 proves that the four below the view were skipped and not
  // merely scissored.
  EXPECT_NEAR(Coverage(first), 100 * 100, 150) << "one item in view";
  for (const UiDrawCommand& c : first.commands()) {
    EXPECT_TRUE(c.clip.enabled);
    EXPECT_EQ(c.clip.x, 20);
    EXPECT_EQ(c.clip.y, 30);
    EXPECT_EQ(c.clip.width, 100);
    EXPECT_EQ(c.clip.height, 100);
  }
  // The view now spans 150 to 250 of the content, which touches the second item (100 to 200) and
  // the third (200 to 300).
  list->SetScrollPosition(0, 150);
  const UiDrawList& scrolled = Build();
  EXPECT_NEAR(Coverage(scrolled), 2 * 100 * 100, 300)
      << "two items cut by the edge, drawn whole and scissored";
  // The second item starts at 30 + 100 - 150 = -20, above the list's own top, because its geometry
  // is left whole; half a pixel of soft edge makes it -19.5.
  EXPECT_NEAR(VisibleBox(scrolled).y0, 30 - 50 + 0.5f, 1e-3f);
}

TEST_F(PassTest, AlphaMultipliesDownTheTreeAndGreyIsInherited) {
  auto box = std::make_shared<UIComponent>();
  box->SetAlpha(0.5f);
  box->SetGrayed(true);
  root().AddChild(box);
  Graph(0, 0, 50, 50, Color(1, 0, 0, 0.8f), box.get());
  const UiDrawList& list = Build();
  ASSERT_FALSE(list.vertices().empty());
  // The parent's 0.5 times the fill's 0.8 gives 0.4. Sampling the first vertex relies on the fill
  // emitting its full-alpha vertices before the transparent outer ring.
  EXPECT_NEAR(Alpha(list.vertices().front().color), 0.4f, 0.01f);
  EXPECT_EQ(list.vertices().front().gray, 255u);
  box->SetAlpha(0);
  EXPECT_TRUE(Build().vertices().empty()) << "invisible objects are not drawn";
}

TEST_F(PassTest, AlwaysOnTopObjectsAreDrawnAfterEverythingElse) {
  // The bar is added first, so plain tree order would put it under the white square. Only the
  // shader name can move it to the end.
  auto bar = Graph(0, 0, 10, 10, Color::black, &root());
  bar->SetShader(UIRenderPass::kAlwaysOnTopShader);
  Graph(0, 0, 10, 10, Color::white, &root());
  const UiDrawList& list = Build();
  ASSERT_FALSE(list.vertices().empty());
  EXPECT_EQ(list.vertices().front().color, PackUiColor(Color::white));
  // The last vertex may belong to the soft edge and have no alpha, so the top byte is masked off
  // and only the colour is compared.
  EXPECT_EQ(list.vertices().back().color & 0xFFFFFFu, PackUiColor(Color::black) & 0xFFFFFFu);
}

TEST_F(PassTest, LoadersShowRenderTexturesOnceDrawnInto) {
  auto loader = std::make_shared<UILoader>();
  loader->SetSize(100, 50);
  root().AddChild(loader);
  auto picture = std::make_shared<RenderTexture>(200, 100);
  loader->ShowRenderTexture(picture);
  EXPECT_TRUE(Build().commands().empty()) << "nothing to show before a camera drew into it";
  // 42 is an arbitrary handle. Building the list only carries it into the command, so no real
  // texture has to exist.
  picture->SetNativeTexture(42);
  const UiDrawList& list = Build();
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].texture, (UiTexture{UiTexture::Kind::Native, 42}));
  EXPECT_NEAR(Coverage(list), 100 * 50, 1);
  loader->ShowRenderTexture(nullptr);
  EXPECT_TRUE(Build().commands().empty());
}

TEST_F(PassTest, AWideScreenShowsThePortraitStageAsACentredColumn) {
  struct Case {
    float w, h, scale, originX, rootHeight;
  };
  // The scale is the smaller of w / 540 and h / 960. For 1280x720 that is min(2.37, 0.75) = 0.75,
  // so the column is 405 pixels wide and starts at (1280 - 405) / 2 = 437.5. For 1080x2340 the
  // width decides with 2, and the spare height makes the root 2340 / 2 = 1170 tall.
  for (const Case& c :
       {Case{540, 960, 1, 0, 960}, Case{1080, 2340, 2, 0, 1170}, Case{1280, 720, 0.75f, 437.5f, 960}}) {
    UIStage& stage = UIStage::Instance();
    stage.SetDesignSize(540, 960);
    stage.SetScreenSize(c.w, c.h);
    EXPECT_FLOAT_EQ(stage.contentScale(), c.scale);
    EXPECT_FLOAT_EQ(stage.origin().x, c.originX);
    EXPECT_EQ(root().size(), Vector2(540, c.rootHeight));
    // Touches map through the column: the root's top-left corner, and its bottom right.
    EXPECT_EQ(stage.ScreenToUI({c.originX, c.h}), Vector2(0, 0));
    // Screen y runs upwards while UI y runs downwards, so the root's bottom edge lands on screen y
    // 0.
    EXPECT_EQ(stage.UIToScreen({540, c.rootHeight}), Vector2(c.w - c.originX, 0));
    auto full = Graph(0, 0, 540, c.rootHeight, Color::red, &root());
    const Box b = VisibleBox(Build());
    EXPECT_NEAR(b.x0, c.originX + 0.5f, 1e-3f);
    EXPECT_NEAR(b.x1, c.w - c.originX - 0.5f, 1e-3f);
    // The root outlives the loop pass; without this the next case would still draw this rectangle
    // and measure both.
    full->Dispose();
  }
}

TEST_F(PassTest, UnchangedTextCostsNoGlyphWork) {
  SetTextMetrics(CreateTextMetrics());
  if (!atlas().faces()) GTEST_SKIP() << "no font installed";
  // A full atlas starts afresh in BeginFrame, so calling it here, before the baseline is read,
  // keeps leftovers of other tests from disturbing the counts.
  atlas().BeginFrame();
  auto text = std::make_shared<UITextField>();
  text->SetSize(200, 40);
  text->SetFontSize(24);
  text->SetStrokeWidth(2);
  text->SetText("Roadbrawl 123");
  root().AddChild(text);
  Build();
  const auto rebuilds = pass.texts().rebuilds(), rasterised = atlas().glyphsRasterised();
  const size_t vertices = pass.list().vertices().size();
  // The space emits no quad, so 13 characters give 12 letters and 12 * 4 * 2 = 96 vertices.
  EXPECT_EQ(vertices, 12u * 4 * 2) << "twelve letters, each a stroke and a fill quad";
  for (int i = 0; i < 3; ++i) Build();
  EXPECT_EQ(pass.texts().rebuilds(), rebuilds);
  EXPECT_EQ(atlas().glyphsRasterised(), rasterised);
  // The same characters in another order: the text has to be laid out again, but no new glyph is
  // needed.
  text->SetText("Roadbrawl 321");
  Build();
  EXPECT_EQ(pass.texts().rebuilds(), rebuilds + 1);
  EXPECT_EQ(atlas().glyphsRasterised(), rasterised) << "the same letters, already in the atlas";
  text->SetX(30);
  Build();
  EXPECT_EQ(pass.texts().rebuilds(), rebuilds + 1) << "moving a text only moves its quads";
}

// Texts are drawn where their layout put their lines, and at the screen's pixel size: on a 2x
// screen the glyphs are rasterised twice as big (one texel a pixel), not stretched.
TEST_F(PassTest, TextsDrawTheirMeasuredLinesCrispAtTheScreensScale) {
  SetTextMetrics(CreateTextMetrics());
  if (!atlas().faces()) GTEST_SKIP() << "no font installed";
  auto text = std::make_shared<UITextField>();
  text->SetSize(120, 100);
  text->SetFontSize(20);
  text->SetAlign(AlignType::Center);
  text->SetText("one\ntwo two");
  root().AddChild(text);
  ASSERT_EQ(text->lines().lines.size(), 2u);
  struct Span {
    float top, bottom, left, right, texelsPerPixel;
  };
  // Builds the text at one content scale and returns plain numbers, so the first result stays
  // valid after the second build.
  auto measure = [&](float scale) {
    UIStage::Instance().SetContentScale(scale);
    atlas().BeginFrame();
    const UiDrawList& list = Build();
    Span s{1e9f, -1e9f, 1e9f, -1e9f, 0};
    for (const UiVertex& v : list.vertices())
      s.top = std::min(s.top, v.y), s.bottom = std::max(s.bottom, v.y), s.left = std::min(s.left, v.x),
      s.right = std::max(s.right, v.x);
    // Vertices 0 and 2 are opposite corners of the first glyph's quad. Their distance in u times
    // the texture size is its width in texels, and dividing by the distance in x gives texels per
    // pixel.
    const UiVertex &a = list.vertices()[0], &c = list.vertices()[2];
    s.texelsPerPixel = std::fabs(c.u - a.u) * atlas().textureSize() / std::fabs(c.x - a.x);
    return s;
  };
  const Span one = measure(1), two = measure(2);
  // Two lines: taller than one line height; centred: the widest line sits in the middle of the box.
  EXPECT_GT(one.bottom - one.top, CurrentTextMetrics().LineHeight(20));
  // The box is 120 wide, so its middle is 60. The tolerance allows for quads that do not match the
  // measured advances exactly.
  EXPECT_NEAR((one.left + one.right) / 2, 60, 2.0f);
  EXPECT_NEAR(two.right - two.left, 2 * (one.right - one.left), 3.0f);
  EXPECT_NEAR(one.texelsPerPixel, 1.0f, 1e-3f);
  EXPECT_NEAR(two.texelsPerPixel, 1.0f, 1e-3f) << "rasterised at the 2x size";
}

// Rich text: a colour tag colours its letters, over line breaks, and the rest keep the text's colour.
TEST_F(PassTest, RichTextColoursTheTaggedLetters) {
  SetTextMetrics(CreateTextMetrics());
  if (!atlas().faces()) GTEST_SKIP() << "no font installed";
  atlas().BeginFrame();
  auto text = std::make_shared<UITextField>();
  text->SetSize(300, 100);
  text->SetColor(Color::white);
  text->SetRich(true);
  text->SetText("ab[color=#FF0000]c\nd[/color]e");
  root().AddChild(text);
  const UiDrawList& list = Build();
  std::vector<UiColor> letters;
  // Without a stroke each letter is a single quad of four vertices, so every fourth vertex gives
  // one colour per letter. Tags and the line break add no quads, which leaves five entries.
  for (size_t i = 0; i < list.vertices().size(); i += 4) letters.push_back(list.vertices()[i].color);
  const UiColor white = PackUiColor(Color::white), red = PackUiColor(Color::red);
  EXPECT_EQ(letters, (std::vector<UiColor>{white, white, red, red, white}));
}

}  // namespace
}  // namespace engine::ui::testing
