// Shapes and image fills of the UI pass, measured by what their triangles cover.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/draw/Affine2D.h"
#include "platform/ui/draw/ImageGeometry.h"
#include "platform/ui/draw/ShapeGeometry.h"
#include "platform/ui/draw/UISprites.h"
#include "unit/platform_ui_draw/DrawTestSupport.h"

namespace engine::ui::testing {
namespace {

constexpr float kPi = 3.14159265358979f;
const UiColor kRed = PackUiColor(Color::red);

float Fill(const std::vector<Vector2>& outline, const Affine2D& m = {}) {
  UiDrawList list;
  ShapeGeometry g;
  g.ToPixels(outline, m);
  g.Fill(list, kRed, false, true);
  return Coverage(list);
}

TEST(ShapeGeometry, FillsCoverTheShapesArea) {
  struct Case {
    const char* what;
    float w, h, radius, area;
  };
  const Case cases[] = {
      {"square corners", 100, 50, 0, 5000},
      {"radius 16", 100, 50, 16, 5000 - (4 - kPi) * 256},
      {"radius above half the side: a circle", 40, 40, 30, kPi * 400},
  };
  std::vector<Vector2> outline;
  for (const Case& c : cases) {
    ShapeGeometry::RoundedRect(10, 20, 10 + c.w, 20 + c.h, {c.radius, c.radius, c.radius, c.radius}, 1,
                               outline);
    EXPECT_NEAR(Fill(outline), c.area, c.area * 0.01f) << c.what;
  }
  ShapeGeometry::Ellipse(0, 0, 80, 40, 1, outline);
  EXPECT_NEAR(Fill(outline), kPi * 40 * 20, 25.0f) << "ellipse";
  // A concave L is cut into ears, not fanned over its notch.
  EXPECT_NEAR(Fill({{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 60}, {0, 60}}), 2000, 20) << "L";
  // Scaled into pixels, the area grows with the scale.
  ShapeGeometry::RoundedRect(0, 0, 50, 25, {8, 8, 8, 8}, 2, outline);
  EXPECT_NEAR(Fill(outline, Affine2D::Scale(2, 2)), 4 * (1250 - (4 - kPi) * 64), 50);
}

TEST(ShapeGeometry, SoftEdgesFadeOverOnePixelAcrossTheOutline) {
  UiDrawList list;
  ShapeGeometry g;
  std::vector<Vector2> outline;
  ShapeGeometry::RoundedRect(10, 10, 110, 60, {0, 0, 0, 0}, 1, outline);
  g.ToPixels(outline, {});
  g.Fill(list, kRed, false, true);
  const Box opaque = VisibleBox(list), all = VisibleBox(list, true);
  EXPECT_FLOAT_EQ(opaque.x0, 10.5f);
  EXPECT_FLOAT_EQ(opaque.y1, 59.5f);
  EXPECT_FLOAT_EQ(all.x0, 9.5f);
  EXPECT_FLOAT_EQ(all.x1, 110.5f);
}

TEST(ShapeGeometry, StrokesAreBandsOfTheirWidth) {
  std::vector<Vector2> outline;
  ShapeGeometry::RoundedRect(1.5f, 1.5f, 98.5f, 48.5f, {0, 0, 0, 0}, 1,
                             outline);  // the middle of a 3 px line
  struct Case {
    float width, area;
  };
  for (const Case& c : {Case{3, 100 * 50 - 94 * 44}, Case{0.5f, 0.5f * 2 * (97 + 47)}}) {
    UiDrawList list;
    ShapeGeometry g;
    g.ToPixels(outline, {});
    g.Stroke(list, c.width, kRed, false);
    EXPECT_NEAR(Coverage(list), c.area, c.area * 0.02f) << "width " << c.width;
  }
}

float PolygonArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i)
    a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return std::fabs(a) * 0.5f;
}

bool Inside(const std::vector<Vector2>& fan, Vector2 q) {
  // The polygon is a fan about its first point: inside one of its triangles.
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    const Vector2 a = fan[0], b = fan[i], c = fan[i + 1];
    const float d1 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    const float d2 = (c.x - b.x) * (q.y - b.y) - (c.y - b.y) * (q.x - b.x);
    const float d3 = (a.x - c.x) * (q.y - c.y) - (a.y - c.y) * (q.x - c.x);
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

TEST(ImageGeometry, EveryFillMethodShowsItsShareFromItsOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount, area;
    Vector2 shown, hidden;  // unit square, y down
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0.1f, 0.5f}, {0.5f, 0.5f}},
      {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {0.9f, 0.5f}, {0.5f, 0.5f}},
      {FillMethod::Vertical, 0, true, 0.4f, 0.4f, {0.5f, 0.1f}, {0.5f, 0.9f}},
      {FillMethod::Vertical, 1, true, 0.4f, 0.4f, {0.5f, 0.9f}, {0.5f, 0.1f}},
      // About the top-left corner: clockwise sweeps from the top edge down, the other way from the left edge.
      {FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.9f, 0.2f}, {0.2f, 0.9f}},
      {FillMethod::Radial90, 0, false, 0.5f, 0.5f, {0.2f, 0.9f}, {0.9f, 0.2f}},
      {FillMethod::Radial90, 3, true, 0.5f, 0.5f, {0.1f, 0.8f}, {0.8f, 0.1f}},
      // About the middle of the top edge, clockwise from the right half.
      {FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.9f, 0.5f}, {0.1f, 0.5f}},
      {FillMethod::Radial180, 2, true, 0.5f, 0.5f, {0.5f, 0.1f}, {0.5f, 0.9f}},
      // About the centre from the top: a quarter clockwise is the top-right quarter.
      {FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
      {FillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
      {FillMethod::Radial360, 3, true, 0.5f, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
      {FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0.1f, 0.1f}, {2, 2}},
  };
  ImageGeometry g;
  for (const Case& c : cases) {
    const auto& poly = g.FillPolygon({c.method, c.amount, c.origin, c.clockwise});
    const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                             std::to_string(c.origin) + (c.clockwise ? " cw" : " ccw");
    EXPECT_NEAR(PolygonArea(poly), c.area, 1e-3f) << what;
    EXPECT_TRUE(Inside(poly, c.shown)) << what;
    EXPECT_FALSE(Inside(poly, c.hidden)) << what;
  }
  EXPECT_TRUE(g.FillPolygon({FillMethod::Radial360, 0.0f, 0, true}).empty());
}

TEST(ImageGeometry, NineSliceKeepsCornersAndShrinksThemWhenTooSmall) {
  SpriteFrame frame;
  frame.texture = {UiTexture::Kind::Resource, 1};
  frame.width = frame.height = 30;
  const Rect grid{10, 10, 10, 10};
  for (float size : {100.0f, 12.0f}) {
    UiDrawList list;
    ImageGeometry g;
    g.Draw(size, size * 0.5f, &frame, 0, {}, &grid, {}, PackUiColor(Color::white), false, list);
    // Nine quads; when too small the middle row and column have no room left.
    ASSERT_EQ(list.vertices().size(), size > 20 ? 36u : 16u) << size;
    // The top-left quad: 10 units while they fit, shrunk in proportion when not.
    const float corner = std::min(10.0f, size * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(list.vertices()[1].x, std::min(10.0f, size / 2)) << size;
    EXPECT_FLOAT_EQ(list.vertices()[2].y, corner) << size;
    // Texture coordinates of the corner stop at the grid: a third of the sprite.
    EXPECT_NEAR(list.vertices()[1].u, 1.0f / 3, 1e-5f);
  }
}

}  // namespace
}  // namespace engine::ui::testing
