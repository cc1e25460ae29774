/*
 * Turns one image into triangles in a UiDrawList. Draw either cuts the picture into nine slices or
 * asks FillPolygon for the visible part of the unit square, then scales that polygon to the image,
 * maps it to pixels and emits it as a fan. Radial fills go through Radial, which appends to
 * polygon_. That buffer is reused, so the reference FillPolygon returns holds its contents only
 * until the next fill on the same object.
 */
#include "platform/ui/draw/ImageGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/draw/Affine2D.h"
#include "platform/ui/draw/UISprites.h"

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from `c` (inside or on the unit square) at `degrees` (clockwise on the screen from
// the +x axis) leaves the square.
Vector2 Exit(Vector2 c, float degrees) {
  const float r = degrees * kPi / 180.0f, dx = std::cos(r), dy = std::sin(r);
  float t = 1e9f;
  // The thresholds skip directions that are zero but for rounding. From a centre on the left edge,
  // a tiny negative dx would otherwise give t = 0 and collapse the exit point onto the centre.
  if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -c.x / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -c.y / dy);
  return {std::clamp(c.x + t * dx, 0.0f, 1.0f), std::clamp(c.y + t * dy, 0.0f, 1.0f)};
}

float Wrap360(float a) {
  // fmod keeps the sign of its argument, so -90 has to be lifted to 270.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

}  // namespace

// Builds the fan as centre, start point on the border, corners passed, end point. From the centre
// with start 270, range 360, clockwise and amount 0.25 the sweep is 90 degrees: (0.5, 0.5), (0.5,
// 0), corner (1, 0) at delta 45, then (1, 0.5).
void ImageGeometry::Radial(Vector2 c, float start, float range, bool clockwise, float amount) {
  const float sweep = range * amount, dir = clockwise ? 1.0f : -1.0f;
  polygon_.push_back(c);
  polygon_.push_back(Exit(c, start));
  // Corners inside the sweep, in sweep order.
  float deltas[4];
  Vector2 corners[4];
  int n = 0;
  for (Vector2 k : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    const Vector2 d = k - c;
    // A corner that is itself the centre has no direction to measure.
    if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
    const float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
    const float delta = Wrap360((angle - start) * dir);
    // Corners on the start or end ray are left out, since Exit already yields those points.
    if (delta > 1e-3f && delta < sweep - 1e-3f) {
      int i = n++;
      for (; i > 0 && deltas[i - 1] > delta; --i) deltas[i] = deltas[i - 1], corners[i] = corners[i - 1];
      deltas[i] = delta, corners[i] = k;
    }
  }
  for (int i = 0; i < n; ++i) polygon_.push_back(corners[i]);
  polygon_.push_back(Exit(c, start + dir * sweep));
}

const std::vector<Vector2>& ImageGeometry::FillPolygon(const ImageFill& f) {
  polygon_.clear();
  const float a = std::clamp(f.amount, 0.0f, 1.0f);
  if (a <= 0.0f) return polygon_;
  // A full amount returns here, so Radial never has to close a whole turn, where its start and end
  // points would coincide.
  if (f.method == FillMethod::None || a >= 1.0f) {
    polygon_.insert(polygon_.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return polygon_;
  }
  const int o = std::clamp(f.origin, 0, 3);
  switch (f.method) {
    case FillMethod::Horizontal: {
      const float x0 = o == 1 ? 1 - a : 0, x1 = o == 1 ? 1 : a;
      polygon_.insert(polygon_.end(), {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}});
      break;
    }
    case FillMethod::Vertical: {
      const float y0 = o == 1 ? 1 - a : 0, y1 = o == 1 ? 1 : a;
      polygon_.insert(polygon_.end(), {{0, y0}, {1, y0}, {1, y1}, {0, y1}});
      break;
    }
    case FillMethod::Radial90: {
      // The corner turned about, and the quarter of directions that covers the square from it.
      static const Vector2 centres[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      static const float lower[4] = {0, 90, 270, 180};
      // Anticlockwise sweeps start at the far end of the same quarter, so both directions cover
      // the square and differ only in which side shows first.
      Radial(centres[o], f.clockwise ? lower[o] : lower[o] + 90, 90, f.clockwise, a);
      break;
    }
    case FillMethod::Radial180: {
      static const Vector2 centres[4] = {{0.5f, 0}, {0.5f, 1}, {0, 0.5f}, {1, 0.5f}};
      static const float lower[4] = {0, 180, 270, 90};
      Radial(centres[o], f.clockwise ? lower[o] : lower[o] + 180, 180, f.clockwise, a);
      break;
    }
    case FillMethod::Radial360: {
      static const float starts[4] = {270, 90, 180, 0};  // up, down, left, right
      Radial({0.5f, 0.5f}, starts[o], 360, f.clockwise, a);
      break;
    }
    case FillMethod::None:
      break;
  }
  return polygon_;
}

void ImageGeometry::Draw(float w, float h, const SpriteFrame* frame, float solidUv, const ImageFill& fill,
                         const Rect* grid, const Affine2D& m, UiColor tint, bool gray, UiDrawList& list) {
  if (w <= 0 || h <= 0 || (tint >> 24) == 0) return;
  const float u0 = frame ? frame->u0 : solidUv, u1 = frame ? frame->u1 : solidUv;
  const float v0 = frame ? frame->v0 : solidUv, v1 = frame ? frame->v1 : solidUv;
  if (grid && frame && fill.method == FillMethod::None && frame->width > 0 && frame->height > 0) {
    // Column and row edges in the image's space and in texture coordinates.
    float left = grid->x, right = frame->width - grid->x - grid->width;
    float top = grid->y, bottom = frame->height - grid->y - grid->height;
    // Borders wider than the image shrink in proportion: 20 + 20 in a width of 30 become 15 + 15,
    // and the empty middle column is skipped below. Texture edges keep the unscaled grid, so the
    // borders are squeezed, not cropped.
    if (left + right > w) {
      const float k = w / (left + right);
      left *= k, right *= k;
    }
    if (top + bottom > h) {
      const float k = h / (top + bottom);
      top *= k, bottom *= k;
    }
    const float xs[4] = {0, left, w - right, w}, ys[4] = {0, top, h - bottom, h};
    const float gx0 = grid->x / frame->width, gx1 = (grid->x + grid->width) / frame->width;
    const float gy0 = grid->y / frame->height, gy1 = (grid->y + grid->height) / frame->height;
    const float us[4] = {u0, u0 + (u1 - u0) * gx0, u0 + (u1 - u0) * gx1, u1};
    const float vs[4] = {v0, v0 + (v1 - v0) * gy0, v0 + (v1 - v0) * gy1, v1};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        if (xs[c + 1] - xs[c] <= 0 || ys[r + 1] - ys[r] <= 0) continue;
        const Vector2 a = m.Apply(xs[c], ys[r]), b = m.Apply(xs[c + 1], ys[r]);
        const Vector2 d = m.Apply(xs[c + 1], ys[r + 1]), l = m.Apply(xs[c], ys[r + 1]);
        list.Quad({a.x, b.x, d.x, l.x}, {a.y, b.y, d.y, l.y}, us[c], vs[r], us[c + 1], vs[r + 1], tint, gray);
      }
    return;
  }
  const std::vector<Vector2>& poly = FillPolygon(fill);
  if (poly.size() < 3) return;
  // Taken before the vertices are added, because the triangle indices count from it.
  const std::uint32_t base = list.nextVertex();
  for (const Vector2& p : poly) {
    const Vector2 q = m.Apply(p.x * w, p.y * h);
    list.Vertex(q.x, q.y, u0 + (u1 - u0) * p.x, v0 + (v1 - v0) * p.y, tint, gray);
  }
  for (std::uint32_t i = 1; i + 1 < poly.size(); ++i) list.Triangle(base, base + i, base + i + 1);
}

}  // namespace engine::ui
