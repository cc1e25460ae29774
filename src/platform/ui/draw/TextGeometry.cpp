/*
 * Turns the measured lines of a text field into glyph quads, caches them by field id and copies
 * them into the frame's draw list. Draw picks a rounded pixel scale, has Build redo the entry when
 * Stale finds a changed input, then places the quads. Plain colours and alpha are applied at that
 * last step, so a fade or a recolouring needs no rebuild; rich text's colours are cached in the
 * entry's palette. Sweep drops entries by the frame number that Draw stamps on them.
 */
#include "platform/ui/draw/TextGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf8.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/draw/Affine2D.h"
#include "platform/ui/text/FontFaces.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::ui {

// Compares the values that Build copies into the entry, so a new input of the layout must be added
// in both places. A fresh entry has scale 0, which no positive k equals, so it is built on first
// use.
bool TextGeometry::Stale(const UITextField& f, const Entry& e, float k, const GlyphAtlas& atlas) const {
  return e.layoutVersion != f.layoutVersion() || e.generation != atlas.generation() || e.pixelsPerUnit != k ||
         e.width != f.width() || e.height != f.height() || e.align != f.align() ||
         e.verticalAlign != f.verticalAlign() || e.stroke != f.strokeWidth() ||
         e.shadow != (f.shadowColor().a > 0) || e.shadowX != f.shadowOffset().x ||
         e.shadowY != f.shadowOffset().y;
}

void TextGeometry::Build(const UITextField& f, float k, GlyphAtlas& atlas, Entry& e) {
  ++rebuilds_;
  // The key is stored before the early return below, so an empty text counts as built and is not
  // tried again each frame.
  e.layoutVersion = f.layoutVersion();
  e.generation = atlas.generation();
  e.pixelsPerUnit = k;
  e.width = f.width();
  e.height = f.height();
  e.align = f.align();
  e.verticalAlign = f.verticalAlign();
  e.stroke = f.strokeWidth();
  e.shadow = f.shadowColor().a > 0;
  e.shadowX = f.shadowOffset().x;
  e.shadowY = f.shadowOffset().y;
  e.quads.clear();
  // Slot 0 is only a filler: tint 0 means the field's own colour, so run colours start at index 1.
  e.palette.assign(1, Color());
  const FontFaces* faces = atlas.faces();
  const WrappedText& layout = f.lines();
  if (!faces || layout.size.width <= 0) return;
  const ITextMetrics& metrics = CurrentTextMetrics();
  const float fontSize = f.shownFontSize(), pixelSize = fontSize * k;
  const float lineHeight = metrics.LineHeight(fontSize), ascender = metrics.Ascender(fontSize);
  const float strokePx = std::max(0.0f, f.strokeWidth()) * k;
  const float shadowX = std::round(e.shadowX * k), shadowY = std::round(e.shadowY * k);
  float top = 0;
  // A text taller than its field gives a negative top: it overflows both ends for Middle and
  // upwards for Bottom.
  if (f.verticalAlign() == VertAlignType::Middle) top = (f.height() - layout.size.height) * 0.5f;
  if (f.verticalAlign() == VertAlignType::Bottom) top = f.height() - layout.size.height;
  // Rich text: the colour runs over the plain text the lines were cut from.
  const std::vector<UITextField::ColorRun> runs = f.colorRuns();
  const std::string plain = runs.empty() ? std::string() : f.plainText();
  size_t cursor = 0, run = 0;
  std::uint16_t tint = 0;
  // Offsets must not decrease from call to call, because the run index only moves forward. With
  // runs beginning at 0 and 5, offset 4 gives the first run's colour and offset 5 the second's,
  // which then holds until another run begins.
  auto tintAt = [&](size_t offset) {
    while (run < runs.size() && runs[run].begin <= offset) {
      if (!runs[run].hasColor) {
        tint = 0;
      } else {
        e.palette.push_back(runs[run].color);
        tint = static_cast<std::uint16_t>(std::min<size_t>(e.palette.size() - 1, 0xFFFF));
      }
      ++run;
    }
    return tint;
  };
  auto add = [&](const AtlasGlyph& g, float x, float baseline, Layer layer, std::uint16_t colour) {
    if (g.width <= 0) return;
    const float x0 = x + g.bearingX, y0 = baseline - g.bearingY;
    e.quads.push_back({x0, y0, x0 + g.width, y0 + g.height, g.u0, g.v0, g.u1, g.v1, layer, g.color, colour});
  };

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const float width = i < layout.lineWidths.size() ? layout.lineWidths[i] : 0.0f;
    float left = 0;
    if (f.align() == AlignType::Center) left = (f.width() - width) * 0.5f;
    if (f.align() == AlignType::Right) left = f.width() - width;
    // Computed from the line's index and rounded only at the end, so rounding errors do not add up
    // from line to line.
    const float baseline = std::round((top + static_cast<float>(i) * lineHeight + ascender) * k);
    float pen = left * k;
    char32_t previous = 0;
    const std::string& text = layout.lines[i];
    size_t offset = 0;
    if (!runs.empty() && !text.empty()) {
      // Lines are pieces of the plain text, in order: a line starts where it is found next.
      const size_t at = plain.find(text, cursor);
      offset = at == std::string::npos ? cursor : at;
      // Moving past the match keeps equal lines apart: in "ab\nab" the first is found at 0 and the
      // second, searched from 2, at 3.
      cursor = offset + text.size();
    }
    size_t byte = 0;
    for (char32_t cp : DecodeUtf8(text)) {
      const std::uint16_t colour = runs.empty() ? 0 : tintAt(offset + byte);
      // Run offsets count bytes, so this adds the character's UTF-8 length: 2 for U+00E9, 3 for
      // U+4E2D.
      byte += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
      // The advance after the previous character holds their kerning; the glyph starts where this
      // character's own advance would end.
      pen += faces->AdvanceEm(previous, cp) * pixelSize;
      previous = cp;
      if (FontFaces::IsInvisible(cp)) continue;
      // If the pen moves from 10 to 17.6 and the character's own advance is 8, the glyph starts at
      // 9.6, rounded to 10. The pen itself keeps its fraction, so spacing does not drift along the
      // line.
      const float origin = std::round(pen - faces->AdvanceEm(0, cp) * pixelSize);
      const FontFaces::GlyphId id = faces->Find(cp);
      const AtlasGlyph& fill = atlas.Glyph(id, pixelSize);
      const AtlasGlyph* outline = strokePx > 0 ? &atlas.Glyph(id, pixelSize, strokePx) : nullptr;
      // The shadow takes the outline's wider shape when there is one, so it matches the stroked
      // letter.
      if (e.shadow)
        add(outline && outline->width > 0 ? *outline : fill, origin + shadowX, baseline + shadowY, kShadow,
            0);
      if (outline) add(*outline, origin, baseline, kStroke, 0);
      add(fill, origin, baseline, kFill, colour);
    }
  }
  // Every shadow under every outline under every letter, so neighbours do not cover each other.
  std::stable_sort(e.quads.begin(), e.quads.end(),
                   [](const Quad& a, const Quad& b) { return a.layer < b.layer; });
}

void TextGeometry::Draw(const UITextField& f, const Affine2D& m, float stageScale, float alpha, bool gray,
                        GlyphAtlas& atlas, UiDrawList& list, std::uint64_t frame) {
  // Quarter-octave steps of the field's own scale, so a scaling animation reuses a few sizes.
  const float own = stageScale > 0 ? m.UniformScale() / stageScale : 1.0f;
  // Written as a negation so that NaN is rejected along with scales near zero.
  if (!(own > 1e-3f)) return;
  // An own scale of 1.1 has log2 0.1375; times 4 that is 0.55, which rounds to 1, so k is the
  // stage scale times 2^0.25, about 1.19. Beyond 1/8 and 8 the size stays fixed and the transform
  // stretches the quads.
  const float k = stageScale * std::exp2(std::round(std::log2(std::clamp(own, 0.125f, 8.0f)) * 4.0f) / 4.0f);
  Entry& e = entries_[f.id()];
  if (Stale(f, e, k, atlas)) Build(f, k, atlas, e);
  // Stamped before the empty check, so a drawn field without quads keeps its entry as well.
  e.lastFrame = frame;
  if (e.quads.empty()) return;
  auto colorOf = [alpha](Color c) {
    c.a *= alpha;
    return PackUiColor(c);
  };
  // Indexed by Layer, so the order must follow that enum.
  const UiColor colors[3] = {colorOf(f.shadowColor()), colorOf(f.strokeColor()), colorOf(f.color())};
  const UiColor white = colorOf(Color::white);
  // When the transform is upright and its scale equals k, quad pixels are screen pixels; a
  // translation rounded to whole pixels then keeps the glyphs sharp.
  const bool snap = m.AxisAligned() && std::fabs(m.a - k) < 1e-3f && std::fabs(m.d - k) < 1e-3f;
  const float ox = std::round(m.tx), oy = std::round(m.ty), inverse = 1.0f / k;
  for (const Quad& q : e.quads) {
    UiColor c = q.color && q.layer == kFill ? white : colors[q.layer];
    if (q.tint && !q.color && q.layer == kFill) c = colorOf(e.palette[q.tint]);
    if ((c >> 24) == 0) continue;
    if (snap) {
      list.Quad({ox + q.x0, ox + q.x1, ox + q.x1, ox + q.x0}, {oy + q.y0, oy + q.y0, oy + q.y1, oy + q.y1},
                q.u0, q.v0, q.u1, q.v1, c, gray);
      continue;
    }
    // Quads are stored in pixels at scale k, so they go back to field units before the transform
    // scales them again.
    const Vector2 a = m.Apply(q.x0 * inverse, q.y0 * inverse), b = m.Apply(q.x1 * inverse, q.y0 * inverse);
    const Vector2 d = m.Apply(q.x1 * inverse, q.y1 * inverse), l = m.Apply(q.x0 * inverse, q.y1 * inverse);
    list.Quad({a.x, b.x, d.x, l.x}, {a.y, b.y, d.y, l.y}, q.u0, q.v0, q.u1, q.v1, c, gray);
  }
}

// Ids are collected first because erasing inside the range loop would invalidate its iterator.
// With age 120, a text last drawn in frame 100 goes in a sweep at frame 221 or later.
void TextGeometry::Sweep(std::uint64_t frame, std::uint64_t age) {
  stale_.clear();
  for (const auto& [id, e] : entries_)
    if (e.lastFrame + age < frame) stale_.push_back(id);
  for (std::uint64_t id : stale_) entries_.erase(id);
}

}  // namespace engine::ui
