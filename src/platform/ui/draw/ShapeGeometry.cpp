/*
 * Builds closed outlines and turns them into anti-aliased triangles. RoundedRect and Ellipse write
 * an outline in local units; ToPixels maps one into pixels_ and derives area_ and normals_, which
 * Inset, Fill and Stroke then rely on, so it must run first. The sign of area_ records the
 * winding, which lets the later steps handle mirrored outlines without reordering points. Soft
 * edges come from extra vertices whose alpha is zero, placed along the normals.
 */
#include "platform/ui/draw/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ui/draw/Affine2D.h"

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxQuarterSegments = 24;
constexpr float kMiterLimit = 4.0f;

// Points of a quarter circle, 0..90 degrees, for each segment count (made once).
const std::vector<Vector2>& QuarterArc(int segments) {
  // Built on the first call and never freed, so the returned references stay valid. Entry n holds
  // n + 1 points, both ends of the quarter included.
  static const auto* tables = [] {
    auto* t = new std::array<std::vector<Vector2>, kMaxQuarterSegments + 1>();
    for (int n = 1; n <= kMaxQuarterSegments; ++n)
      for (int i = 0; i <= n; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(n);
        (*t)[static_cast<size_t>(n)].push_back({std::cos(a), std::sin(a)});
      }
    return t;
  }();
  return (*tables)[static_cast<size_t>(std::clamp(segments, 1, kMaxQuarterSegments))];
}

// About one segment per 2.5 pixels of radius: smooth at the sizes the UI uses.
int QuarterSegments(float radiusPx) {
  // A radius of 10 pixels gives 4 segments; 100 would give 40 and is capped at 24.
  return std::clamp(static_cast<int>(std::ceil(radiusPx / 2.5f)), 1, kMaxQuarterSegments);
}

// A quarter-circle point turned by `quarters` times 90 degrees (clockwise on the screen).
Vector2 Turn(Vector2 p, int quarters) {
  // The mask wraps the count into 0 to 3. One quarter takes (1, 0) to (0, 1), which is from right
  // to down with y pointing down.
  switch (quarters & 3) {
    case 1:
      return {-p.y, p.x};
    case 2:
      return {-p.x, -p.y};
    case 3:
      return {p.y, -p.x};
    default:
      return p;
  }
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void ShapeGeometry::RoundedRect(float x0, float y0, float x1, float y1, const std::array<float, 4>& radii,
                                float pixelsPerUnit, std::vector<Vector2>& out) {
  out.clear();
  // No radius may exceed half the shorter side, or neighbouring arcs would overlap: in a 100 by 40
  // rectangle a radius of 30 becomes 20.
  const float limit = std::max(0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
  // Corner centres and the quarter each corner's arc starts at: top left runs from the left (180
  // degrees) to the top (270), and so on clockwise.
  struct Corner {
    float cx, cy;
    int quarter;
  };
  float r[4];
  for (int i = 0; i < 4; ++i) r[i] = std::min(radii[static_cast<size_t>(i)], limit);
  const Corner corners[4] = {{x0 + r[0], y0 + r[0], 2},
                             {x1 - r[1], y0 + r[1], 3},
                             {x1 - r[2], y1 - r[2], 0},
                             {x0 + r[3], y1 - r[3], 1}};
  for (int i = 0; i < 4; ++i) {
    // With a zero radius the centre is the sharp corner itself, so one point is enough.
    if (r[i] <= 0.0f) {
      out.push_back({corners[i].cx, corners[i].cy});
      continue;
    }
    for (const Vector2& p : QuarterArc(QuarterSegments(r[i] * pixelsPerUnit))) {
      const Vector2 q = Turn(p, corners[i].quarter);
      out.push_back({corners[i].cx + q.x * r[i], corners[i].cy + q.y * r[i]});
    }
  }
}

void ShapeGeometry::Ellipse(float x0, float y0, float x1, float y1, float pixelsPerUnit,
                            std::vector<Vector2>& out) {
  out.clear();
  const float rx = (x1 - x0) * 0.5f, ry = (y1 - y0) * 0.5f, cx = x0 + rx, cy = y0 + ry;
  const auto& arc = QuarterArc(QuarterSegments(std::max(rx, ry) * pixelsPerUnit));
  // The last point of each quarter is left out because the next quarter begins with it; n segments
  // per quarter give 4n points.
  for (int quarter = 0; quarter < 4; ++quarter)
    for (size_t i = 0; i + 1 < arc.size(); ++i) {
      const Vector2 q = Turn(arc[i], quarter);
      out.push_back({cx + q.x * rx, cy + q.y * ry});
    }
}

// Points closer than 0.01 pixel on both axes are merged, the closing pair included, because an
// edge of almost no length has no reliable normal. Such pairs arise where two full-size arcs of a
// rounded rectangle meet.
void ShapeGeometry::ToPixels(const std::vector<Vector2>& local, const Affine2D& m) {
  pixels_.clear();
  for (const Vector2& p : local) {
    const Vector2 q = m.Apply(p);
    if (!pixels_.empty() && std::fabs(q.x - pixels_.back().x) < 0.01f &&
        std::fabs(q.y - pixels_.back().y) < 0.01f)
      continue;
    pixels_.push_back(q);
  }
  while (pixels_.size() > 1 && std::fabs(pixels_.front().x - pixels_.back().x) < 0.01f &&
         std::fabs(pixels_.front().y - pixels_.back().y) < 0.01f)
    pixels_.pop_back();
  area_ = 0;
  // Shoelace sum: positive when the points run clockwise on the screen, negative when the
  // transform mirrors them.
  for (size_t i = 0, n = pixels_.size(); i < n; ++i) area_ += Cross(pixels_[i], pixels_[(i + 1) % n]);
  area_ *= 0.5f;
  ComputeNormals();
}

// Gives each point the offset that moves both its edges outwards by one pixel. At the top left
// corner of an upright rectangle the edge normals (-1, 0) and (0, -1) sum to (-1, -1) and are
// divided by 1, so the point moves diagonally by about 1.41.
void ShapeGeometry::ComputeNormals() {
  const size_t n = pixels_.size();
  normals_.resize(n);
  if (n < 3) return;
  const float side = area_ >= 0 ? 1.0f : -1.0f;
  auto edgeNormal = [&](size_t i) {
    Vector2 d = pixels_[(i + 1) % n] - pixels_[i];
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0) return Vector2{0, 0};
    return Vector2{d.y / len * side, -d.x / len * side};  // outwards
  };
  Vector2 previous = edgeNormal(n - 1);
  for (size_t i = 0; i < n; ++i) {
    const Vector2 next = edgeNormal(i);
    Vector2 m = previous + next;
    const float dot = 1.0f + previous.x * next.x + previous.y * next.y;
    // The mitre: its projection on both edge normals is 1.
    m = dot > 1e-3f ? m / dot : next;
    const float len = std::sqrt(m.x * m.x + m.y * m.y);
    // Very sharp corners would otherwise shoot out into long spikes.
    if (len > kMiterLimit) m = m * (kMiterLimit / len);
    normals_[i] = m;
    previous = next;
  }
}

// Normals point outwards, so a positive distance shrinks the outline. area_ and normals_ are not
// recomputed, and repeated insets move along the same directions.
void ShapeGeometry::Inset(float distance) {
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = pixels_[i] - normals_[i] * distance;
}

bool ShapeGeometry::Convex() const {
  const size_t n = pixels_.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = pixels_[i], b = pixels_[(i + 1) % n], c = pixels_[(i + 2) % n];
    // Multiplying by area_ makes a turn that agrees with the winding positive in either
    // orientation; the small tolerance lets nearly straight corners pass.
    if (Cross(b - a, c - b) * area_ < -1e-3f) return false;
  }
  return true;
}

// Ear clipping: repeatedly cuts off a convex corner whose triangle contains no other remaining
// point, until three points are left. The triples index pixels_, so Fill can add its base vertex
// to them directly. Points exactly on a triangle's edge do not count as inside.
void ShapeGeometry::Triangulate() {
  triangles_.clear();
  const size_t n = pixels_.size();
  remaining_.resize(n);
  for (size_t i = 0; i < n; ++i) remaining_[i] = static_cast<std::uint32_t>(i);
  auto inside = [&](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    return (d1 * area_ > 0) && (d2 * area_ > 0) && (d3 * area_ > 0);
  };
  size_t guard = n * n + 8;
  while (remaining_.size() > 3 && guard-- > 0) {
    bool clipped = false;
    const size_t m = remaining_.size();
    for (size_t i = 0; i < m; ++i) {
      const std::uint32_t ia = remaining_[(i + m - 1) % m], ib = remaining_[i], ic = remaining_[(i + 1) % m];
      const Vector2 a = pixels_[ia], b = pixels_[ib], c = pixels_[ic];
      if (Cross(b - a, c - b) * area_ <= 0) continue;  // reflex corner
      bool ear = true;
      for (std::uint32_t j : remaining_)
        if (j != ia && j != ib && j != ic && inside(pixels_[j], a, b, c)) {
          ear = false;
          break;
        }
      if (!ear) continue;
      triangles_.insert(triangles_.end(), {ia, ib, ic});
      remaining_.erase(remaining_.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: the rest is left out
  }
  if (remaining_.size() == 3)
    triangles_.insert(triangles_.end(), {remaining_[0], remaining_[1], remaining_[2]});
}

void ShapeGeometry::Fill(UiDrawList& list, UiColor color, bool gray, bool soft) {
  const size_t n = pixels_.size();
  if (n < 3 || std::fabs(area_) < 1e-4f) return;
  const float u = solid_, v = solid_;
  const UiColor clear = color & 0x00FFFFFFu;
  const std::uint32_t base = list.nextVertex();
  for (size_t i = 0; i < n; ++i) {
    // A soft fill pulls its solid part in by half a pixel and the ring below reaches half a pixel
    // out, so the one-pixel fade is centred on the true outline.
    const Vector2 p = soft ? pixels_[i] - normals_[i] * 0.5f : pixels_[i];
    list.Vertex(p.x, p.y, u, v, color, gray);
  }
  // A fan from the first point is correct for convex outlines only; others take the slower ear
  // clipping.
  if (Convex()) {
    for (size_t i = 1; i + 1 < n; ++i)
      list.Triangle(base, base + static_cast<std::uint32_t>(i), base + static_cast<std::uint32_t>(i + 1));
  } else {
    Triangulate();
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3)
      list.Triangle(base + triangles_[i], base + triangles_[i + 1], base + triangles_[i + 2]);
  }
  if (!soft) return;
  const std::uint32_t outer = list.nextVertex();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = pixels_[i] + normals_[i] * 0.5f;
    list.Vertex(p.x, p.y, u, v, clear, gray);
  }
  for (std::uint32_t i = 0, count = static_cast<std::uint32_t>(n); i < count; ++i) {
    const std::uint32_t j = (i + 1) % count;
    list.Triangle(base + i, base + j, outer + j);
    list.Triangle(base + i, outer + j, outer + i);
  }
}

// Lays four vertices per point across the line, from outside to inside: clear, solid, solid,
// clear. Width 3 gives half = 1 and offsets 2, 1, -1, -2: a solid band of 2 pixels with a
// one-pixel fade on each side.
void ShapeGeometry::Stroke(UiDrawList& list, float width, UiColor color, bool gray) {
  const size_t n = pixels_.size();
  // Written as a negation so that a NaN width is rejected too.
  if (n < 2 || !(width > 0)) return;
  UiColor core = color;
  float half = width * 0.5f - 0.5f;
  if (width < 1.0f) {
    // Thinner than a pixel: a one-pixel band as faint as the line is thin.
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(color >> 24) * width);
    core = (color & 0x00FFFFFFu) | (alpha << 24);
    half = 0.0f;
  }
  const UiColor clear = color & 0x00FFFFFFu;
  const float offsets[4] = {half + 1.0f, half, -half, -half - 1.0f};
  const UiColor colors[4] = {clear, core, core, clear};
  const std::uint32_t base = list.nextVertex();
  for (size_t i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k) {
      const Vector2 p = pixels_[i] + normals_[i] * offsets[k];
      list.Vertex(p.x, p.y, solid_, solid_, colors[k], gray);
    }
  for (std::uint32_t i = 0, count = static_cast<std::uint32_t>(n); i < count; ++i) {
    // The modulo joins the last point to the first, so the stroke is always a closed loop. Each of
    // the three strips between neighbouring offsets gets two triangles per edge.
    const std::uint32_t a = base + i * 4, b = base + ((i + 1) % count) * 4;
    for (std::uint32_t k = 0; k < 3; ++k) {
      list.Triangle(a + k, b + k, b + k + 1);
      list.Triangle(a + k, b + k + 1, a + k + 1);
    }
  }
}

}  // namespace engine::ui
