/*
 * Gathers the live particle systems, lines, trails and texts into flat arrays for drawing. Build
 * empties its outputs and refills them in that order; text comes last because a missing atlas ends
 * the call there. Particles become one record each. Lines and trails are first gathered as world
 * points in points_, then widened into a ribbon by AddStrip, while glyphs go through Quad. Lines
 * and trails share one vertex array and the texts another, so new indices are offset by the
 * vertices already present.
 */
#include "platform/render/EffectGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/LineRenderer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TextMesh.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/LiveRegistry.h"
#include "platform/core/Transform.h"
#include "platform/core/Utf8.h"
#include "platform/render/GlyphAtlas.h"

namespace engine {
namespace {

bool Visible(const Component* c, int cullingMask) { return (cullingMask >> c->gameObject()->layer()) & 1; }

void Lerp4(const float* a, const float* b, float t, float* out) {
  for (int i = 0; i < 4; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

void Rgba(const Color& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// The corners must run around the quad, as it is split along the diagonal from corner 0 to corner
// 2. With four vertices already present the indices are 4, 5, 6 and 4, 6, 7.
void Quad(StripGeometry& g, const Vector3 (&corners)[4], const float (&uv)[4][2], const float* color) {
  const auto base = static_cast<std::uint32_t>(g.vertices.size());
  for (int i = 0; i < 4; ++i) {
    StripVertex v{};
    v.position[0] = corners[i].x;
    v.position[1] = corners[i].y;
    v.position[2] = corners[i].z;
    v.uv[0] = uv[i][0];
    v.uv[1] = uv[i][1];
    std::copy(color, color + 4, v.color);
    g.vertices.push_back(v);
  }
  g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void EffectGeometry::Build(const Vector3& cameraPosition, int cullingMask, float particleShare,
                           GlyphAtlas* atlas) {
  alphaParticles_.clear();
  additiveParticles_.clear();
  strips_.Clear();
  text_.Clear();

  // Keeps one particle in every stride. A share of 0.5 gives 2 and 0.3 gives 3, but 0.7 rounds to
  // 1 and drops nothing. The clamp avoids a division by zero and limits the stride to 100.
  const int stride =
      std::max(1, static_cast<int>(std::lround(1.0f / std::clamp(particleShare, 0.01f, 1.0f))));
  for (const ParticleSystem* ps : LiveRegistry<ParticleSystem>::items()) {
    if (ps->particleCount() == 0 || !Visible(ps, cullingMask)) continue;
    // A null space means the particles are already in world coordinates; a custom space that
    // yields null is treated the same way.
    const Transform* space = nullptr;
    if (ps->simulationSpace == ParticleSystemSimulationSpace::Local) space = ps->transform();
    if (ps->simulationSpace == ParticleSystemSimulationSpace::Custom) space = ps->customSimulationSpace.Get();
    // The x axis alone stands for the scale, since a particle has a single size.
    const float scale = space ? space->lossyScale().x : 1.0f;
    auto& out = ps->additive ? additiveParticles_ : alphaParticles_;
    const auto& particles = ps->particles();
    for (size_t i = 0; i < particles.size(); i += stride) {
      const Particle& p = particles[i];
      const Vector3 w = space ? space->TransformPoint(p.position) : p.position;
      ParticleInstance inst;
      inst.centerSize[0] = w.x;
      inst.centerSize[1] = w.y;
      inst.centerSize[2] = w.z;
      // Life left, 1 at birth to 0 at death: the size moves towards its end multiple and the
      // particle fades out over the last third.
      const float life =
          p.startLifetime > 0 ? std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
      // An end multiple of 0.5 with 0.4 of the life left gives 0.5 + 0.5 * 0.4 = 0.7 of the size.
      // A particle with no start lifetime counts as newborn. The absolute value keeps sizes
      // positive under a mirrored transform.
      inst.centerSize[3] =
          p.size * std::fabs(scale) * (ps->sizeOverLifetime + (1.0f - ps->sizeOverLifetime) * life);
      Rgba(p.color, inst.color);
      // With 0.2 of the life left the alpha is multiplied by 0.6; from a third upwards it is
      // unchanged.
      inst.color[3] *= std::clamp(life * 3.0f, 0.0f, 1.0f);
      Vector3 streak;
      if (ps->stretch > 0) {
        // A speed of 4 with a stretch of 0.25 draws a streak 1 unit long, before the scale of the
        // space.
        streak = p.velocity * ps->stretch;
        if (space) streak = space->TransformVector(streak);
      }
      inst.stretch[0] = streak.x;
      inst.stretch[1] = streak.y;
      inst.stretch[2] = streak.z;
      inst.stretch[3] = 0;
      out.push_back(inst);
    }
  }

  float c0[4], c1[4];
  for (const LineRenderer* line : LiveRegistry<LineRenderer>::items()) {
    if (line->positionCount() < 2 || !Visible(line, cullingMask)) continue;
    points_.clear();
    const Transform* t = line->transform();
    for (const Vector3& p : line->positions())
      points_.push_back(line->useWorldSpace ? p : t->TransformPoint(p));
    Rgba(line->startColor, c0);
    Rgba(line->endColor, c1);
    AddStrip(points_, line->startWidth * line->widthMultiplier, line->endWidth * line->widthMultiplier, c0,
             c1, cameraPosition, line->loop);
  }
  for (const TrailRenderer* trail : LiveRegistry<TrailRenderer>::items()) {
    if (trail->positionCount() < 1 || !Visible(trail, cullingMask)) continue;
    points_.clear();
    // Newest point first: the trail is widest at its object.
    for (int i = trail->positionCount() - 1; i >= 0; --i) points_.push_back(trail->GetPosition(i));
    const Vector3 head = trail->transform()->position();
    // Joins the trail to where its object is now, unless the newest point is within 0.001 units
    // (compared squared), which would add a segment with almost no length.
    if ((head - points_.front()).sqrMagnitude() > 1e-6f) points_.insert(points_.begin(), head);
    // A single recorded point is enough only when the head was added; an object that has not moved
    // draws nothing.
    if (points_.size() < 2) continue;
    Rgba(trail->startColor, c0);
    Rgba(trail->endColor, c1);
    AddStrip(points_, trail->startWidth, trail->endWidth, c0, c1, cameraPosition, false);
  }

  if (!atlas || !atlas->available()) return;
  for (const TextMesh* tm : LiveRegistry<TextMesh>::items()) {
    if (tm->text.empty() || !Visible(tm, cullingMask)) continue;
    const Transform* t = tm->transform();
    // A font size of zero or less counts as 10. Character size 1 and font size 20 make an em of 2
    // units, so with 64 atlas pixels per em one pixel is 0.03125 units.
    const float em = tm->characterSize * static_cast<float>(tm->fontSize > 0 ? tm->fontSize : 10) / 10.0f;
    const float unitsPerPixel = em / static_cast<float>(atlas->pixelSize());
    const float lineAdvance = atlas->lineHeight() * tm->lineSpacing;
    // Lines and their widths, in atlas pixels.
    const std::u32string text = DecodeUtf8(tm->text);
    // Each pair is a start and an end, the end excluded. The loop runs one step past the text to
    // close the last line, so there is always at least one: "a\n" gives (0, 1) and (2, 2), and the
    // empty line still adds height.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
      if (i == text.size() || text[i] == U'\n') {
        lines.emplace_back(start, i);
        start = i + 1;
      }
    float blockWidth = 0;
    std::vector<float> widths;
    for (auto [a, b] : lines) {
      widths.push_back(atlas->MeasureLine(std::u32string_view(text).substr(a, b - a)));
      blockWidth = std::max(blockWidth, widths.back());
    }
    // Spacing applies between lines only: three lines of height 20 with spacing 1.5 take 2 * 30 +
    // 20 = 80.
    const float blockHeight = lineAdvance * static_cast<float>(lines.size() - 1) + atlas->lineHeight();
    // Anchors are numbered row by row, three to a row: 5 is column 2 and row 1, thus right and
    // middle.
    const int anchor = static_cast<int>(tm->anchor);
    const float ax = (anchor % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float ay = (anchor / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
    const float originX = -ax * blockWidth;
    // The two minus signs cancel: an upper anchor puts the top at 0, and a middle one puts the top
    // of a block 80 high at 40.
    const float originY = -ay * -blockHeight;  // top of the block, y up
    float color[4];
    Rgba(tm->color, color);
    for (size_t li = 0; li < lines.size(); ++li) {
      const float align = tm->alignment == TextAlignment::Left     ? 0.0f
                          : tm->alignment == TextAlignment::Center ? 0.5f
                                                                   : 1.0f;
      // Alignment moves a line within the block, whose width is that of the widest line. A centred
      // line of 60 in a block of 100 starts 20 in.
      float penX = originX + (blockWidth - widths[li]) * align;
      const float baseline = originY - atlas->ascender() - lineAdvance * static_cast<float>(li);
      for (size_t i = lines[li].first; i < lines[li].second; ++i) {
        const AtlasGlyph& g = atlas->Glyph(text[i]);
        // Glyphs without an image, such as a space, add no quad but still move the pen.
        if (g.width > 0) {
          const float x0 = penX + g.bearingX, x1 = x0 + g.width;
          const float y1 = baseline + g.bearingY, y0 = y1 - g.height;
          const Vector3 corners[4] = {t->TransformPoint(Vector3(x0, y0, 0) * unitsPerPixel),
                                      t->TransformPoint(Vector3(x1, y0, 0) * unitsPerPixel),
                                      t->TransformPoint(Vector3(x1, y1, 0) * unitsPerPixel),
                                      t->TransformPoint(Vector3(x0, y1, 0) * unitsPerPixel)};
          // v0 is the glyph's top edge, so the two lower corners, which come first, take v1.
          const float uv[4][2] = {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}};
          Quad(text_, corners, uv, color);
        }
        penX += g.advance;
      }
    }
  }
}

// Gives every point two vertices, one on each side, and joins neighbouring pairs with two
// triangles. The side is square to both the line and the direction to the camera, which turns the
// ribbon to face the viewer.
void EffectGeometry::AddStrip(const std::vector<Vector3>& points, float startWidth, float endWidth,
                              const float* startColor, const float* endColor, const Vector3& cameraPosition,
                              bool loop) {
  const size_t n = points.size();
  const auto base = static_cast<std::uint32_t>(strips_.vertices.size());
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = points[i];
    // An inner point takes its direction from both neighbours; an open end uses itself as the
    // missing one, and a loop wraps round.
    const Vector3 prev = i > 0 ? points[i - 1] : (loop ? points[n - 1] : p);
    const Vector3 next = i + 1 < n ? points[i + 1] : (loop ? points[0] : p);
    Vector3 tangent = next - prev;
    // These fallbacks keep a zero vector from being normalized: when neighbouring points coincide,
    // when the camera looks straight along the line, and when the line is also vertical.
    if (tangent.sqrMagnitude() < 1e-12f) tangent = Vector3::forward;
    Vector3 side = Vector3::Cross(tangent, cameraPosition - p);
    if (side.sqrMagnitude() < 1e-12f) side = Vector3::Cross(tangent, Vector3::up);
    if (side.sqrMagnitude() < 1e-12f) side = Vector3::right;
    // Runs by point number, not by length. From width 2 to 0 over five points, the middle one has
    // t = 0.5, width 1 and a side of 0.5.
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    side = side.normalized() * ((startWidth + (endWidth - startWidth) * t) * 0.5f);
    float color[4];
    Lerp4(startColor, endColor, t, color);
    for (int s = 0; s < 2; ++s) {
      StripVertex v{};
      const Vector3 q = s == 0 ? p - side : p + side;
      v.position[0] = q.x;
      v.position[1] = q.y;
      v.position[2] = q.z;
      v.uv[0] = 0.5f / 1024.0f;  // the solid texel of the atlas-sized white texture
      v.uv[1] = 0.5f / 1024.0f;
      std::copy(color, color + 4, v.color);
      strips_.vertices.push_back(v);
    }
    if (i + 1 < n || loop) {
      const std::uint32_t a = base + 2 * static_cast<std::uint32_t>(i);
      // The remainder leads the last point of a loop back to the first pair. With base 10 and i =
      // 1, a is 12 and b is 14.
      const std::uint32_t b = base + 2 * static_cast<std::uint32_t>((i + 1) % n);
      strips_.indices.insert(strips_.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
}

}  // namespace engine
