// The UI pass through OpenGL: what the stage's objects put on the screen, read back pixel by pixel.
#include "GlTestContext.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/draw/UIRenderPass.h"
#include "platform/ui/draw/UISprites.h"
#include "platform/ui/text/TextMetricsFactory.h"

namespace gltest {
namespace {

using engine::Color;
using namespace engine::ui;

// Each test builds objects on the shared stage, calls Frame() once, then reads colours back with
// At(). The stage and the active pass are global, so TearDown has to undo what SetUp and the test
// left there.
class UiRenderTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so it is checked again here
    // before the text metrics and the pass are set up.
    if (IsSkipped()) return;
    SetTextMetrics(CreateTextMetrics());
    UISprites::Instance().Clear();
    engine::UiPass::SetActive(&pass);
  }
  // GoogleTest calls this even after a skipped SetUp. The pass is deregistered first, since it is
  // a member and dies with the fixture.
  void TearDown() override {
    engine::UiPass::SetActive(nullptr);
    SetTextMetrics(nullptr);
    UIStage::ResetForTests();
    GlTest::TearDown();
  }
  // Adds a filled rectangle to the stage's root, or to the given parent, where x and y then count
  // from that parent.
  std::shared_ptr<UIGraph> Graph(float x, float y, float w, float h, Color fill,
                                 UIComponent* parent = nullptr) {
    auto g = std::make_shared<UIGraph>();
    g->SetXY(x, y);
    g->DrawRect(w, h, 0, Color::black, fill);
    (parent ? parent : &UIStage::Instance().root())->AddChild(g);
    return g;
  }
  // UI coordinates: from the top left.
  Color At(int x, int y) const { return Pixel(x, kHeight - 1 - y); }
  UIRenderPass pass;
};

TEST_F(UiRenderTest, RoundedCornersAreSoftAndEmptyOutsideTheArc) {
  Graph(20, 20, 200, 100, Color::red)->SetCornerRadius(30);
  Frame();
  EXPECT_TRUE(Near(At(120, 70), Color::red));
  // The arc's centre is (50, 50), so (23, 23) lies about 38 pixels from it, beyond the radius of
  // 30.
  EXPECT_TRUE(Near(At(23, 23), Color::black)) << "outside the corner's arc";
  EXPECT_TRUE(Near(At(25, 70), Color::red)) << "the straight edge keeps its colour";
  // Along the corner's diagonal the colour fades from nothing to full over a pixel or two.
  int partial = 0;
  // The diagonal crosses the arc at about d = 8.8, well inside these 20 steps.
  for (int d = 0; d < 20; ++d) {
    const float r = At(20 + d, 20 + d).r;
    partial += r > 0.03f && r < 0.97f;
  }
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 3);
}

TEST_F(UiRenderTest, ClippedListsDrawNothingOutsideTheirRectangle) {
  auto list = std::make_shared<UIList>();
  list->SetXY(20, 140);
  list->SetSize(100, 60);
  UIStage::Instance().root().AddChild(list);
  // Unclipped, this child would reach down to y = 340; the list ends at y = 200.
  Graph(0, 0, 100, 200, Color::green, list.get());
  Frame();
  EXPECT_TRUE(Near(At(70, 170), Color::green));
  EXPECT_TRUE(Near(At(70, 205), Color::black)) << "below the list";
  EXPECT_TRUE(Near(At(70, 198), Color::green));
}

TEST_F(UiRenderTest, IconsTextsAndGreyShowOnTheScreen) {
  auto coin = std::make_shared<UIImage>();
  coin->SetXY(240, 20);
  coin->SetSize(56, 56);
  coin->SetTexture("UI/Icons/coin");
  UIStage::Instance().root().AddChild(coin);
  auto text = std::make_shared<UITextField>();
  text->SetXY(240, 100);
  text->SetSize(80, 40);
  text->SetFontSize(32);
  text->SetColor(Color::white);
  text->SetText("HI");
  UIStage::Instance().root().AddChild(text);
  auto grey = Graph(20, 210, 60, 20, Color::red);
  grey->SetGrayed(true);
  Frame();
  // The icon's centre: 240 + 28 across, 20 + 28 down.
  const Color middle = At(268, 48);
  EXPECT_GT(middle.r, 0.8f);
  EXPECT_GT(middle.g, 0.6f);
  EXPECT_LT(middle.b, 0.6f) << "the coin's gold";
  int white = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 240; x < 320; ++x) white += Near(At(x, y), Color::white, 0.1f);
  EXPECT_GT(white, 40) << "the letters";
  const Color g = At(50, 220);
  EXPECT_NEAR(g.r, g.g, 0.02f);
  // Pure red leaves only the red weight of the luminance sum: 0.299 * 1 + 0.587 * 0 + 0.114 * 0.
  EXPECT_NEAR(g.r, 0.299f, 0.03f) << "red's luminance";
}

// The frame-time overlay draws its panel and letters over the UI with the same glyph atlas.
TEST_F(UiRenderTest, TheFrameOverlayWritesItsFigures) {
  // Blue has no red or green, so the backdrop can't be counted as letters below.
  Graph(0, 0, kWidth, kHeight, Color::blue);
  renderer->SetOverlayVisible(true);
  Frame();
  // No frame follows, so the pixels read below still hold the overlay.
  renderer->SetOverlayVisible(false);
  int letters = 0;
  for (int y = 4; y < 40; ++y)
    for (int x = 4; x < 200; ++x) {
      const Color c = At(x, y);
      letters += c.g > 0.7f && c.r > 0.6f && c.b < 0.7f;  // the overlay's pale green
    }
  EXPECT_GT(letters, 30);
  EXPECT_TRUE(Near(At(kWidth - 5, kHeight - 5), Color::blue)) << "the UI under it";
}

}  // namespace
}  // namespace gltest
