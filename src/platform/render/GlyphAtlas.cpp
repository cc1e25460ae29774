/*
 * Rasterises glyphs on first request, packs them left to right in rows of one RGBA image and
 * caches where each landed. Both lookups meet in Glyph by face and index, which renders into
 * scratch_ and lets Pack copy the pixels, advance the pen and widen the dirty row range for the
 * next upload. A glyph that does not fit sets full_, and BeginFrame then clears image, caches and
 * pen together, so it has to run before the frame's first lookup.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr int kSolid = 4;    // the solid white square in the top-left corner
constexpr int kPadding = 2;  // empty texels between glyphs, so scaled text does not bleed

// Quarter pixels for sizes and strokes: close enough to the asked size, few enough entries.
std::uint64_t Quarters(float v, float max) {
  return static_cast<std::uint64_t>(std::lround(std::clamp(v, 0.0f, max) * 4.0f));
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pixelSize, int textureSize)
    : pixelSize_(pixelSize),
      size_(textureSize),
      pixels_(static_cast<size_t>(textureSize) * textureSize * 4, 0) {
  Clear();
  UseFaces(ui::FontFaces::Current());
}

void GlyphAtlas::UseFaces(std::shared_ptr<const ui::FontFaces> faces) {
  faces_ = std::move(faces);
  if (!faces_) {
    if (!missingLogged_) Log::Error("text: no font found; text is not drawn");
    missingLogged_ = true;
    return;
  }
  ascender_ = faces_->ascenderEm() * static_cast<float>(pixelSize_);
  lineHeight_ = faces_->lineHeightEm() * static_cast<float>(pixelSize_);
}

void GlyphAtlas::Clear() {
  // White everywhere, so only alpha varies for coverage glyphs.
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    pixels_[i + 3] = 0;
  }
  for (int y = 0; y < kSolid; ++y)
    for (int x = 0; x < kSolid; ++x) pixels_[(static_cast<size_t>(y) * size_ + x) * 4 + 3] = 255;
  glyphs_.clear();
  characters_.clear();
  penX_ = kSolid + kPadding;
  penY_ = 0;
  rowHeight_ = kSolid;
  full_ = false;
  // The whole image was rewritten, so every row counts as dirty.
  dirtyBegin_ = 0;
  dirtyEnd_ = size_;
  ++version_;
  ++generation_;
}

void GlyphAtlas::TakeDirtyRows(int& firstRow, int& endRow) {
  firstRow = dirtyBegin_;
  endRow = dirtyEnd_;
  dirtyBegin_ = dirtyEnd_ = 0;
}

void GlyphAtlas::BeginFrame() {
  auto current = ui::FontFaces::Current();
  // Cached entries are keyed by face number within the old faces, so they are dropped before the
  // new faces are taken.
  if (current != faces_) {
    Clear();
    UseFaces(std::move(current));
  } else if (full_) {
    Clear();
  }
}

bool GlyphAtlas::Pack(const ui::GlyphBitmap& b, AtlasGlyph& g) {
  const int w = b.width, h = b.height;
  // Wraps when glyph and padding would pass the right edge: at size 2048, a 30-texel glyph at pen
  // 2020 needs 2052, so it starts at x 0 below the tallest glyph of the row.
  if (penX_ + w + kPadding > size_) {
    penX_ = 0;
    penY_ += rowHeight_ + kPadding;
    rowHeight_ = 0;
  }
  if (w + kPadding > size_ || penY_ + h + kPadding > size_) {
    full_ = true;
    if (!fullLogged_)
      Log::Info(
          "text: the glyph atlas is full; it starts afresh next frame (many sizes or characters at once)");
    fullLogged_ = true;
    return false;
  }
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = &pixels_[(static_cast<size_t>(penY_ + y) * size_ + penX_) * 4];
    if (b.color) {
      std::copy_n(&b.pixels[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4, row);
    } else {
      for (int x = 0; x < w; ++x) {
        row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
        row[x * 4 + 3] = b.pixels[static_cast<size_t>(y) * w + x];
      }
    }
  }
  const float s = static_cast<float>(size_);
  g.width = static_cast<float>(w);
  g.height = static_cast<float>(h);
  g.bearingX = b.bearingX;
  g.bearingY = b.bearingY;
  g.color = b.color;
  g.u0 = static_cast<float>(penX_) / s;
  g.v0 = static_cast<float>(penY_) / s;
  g.u1 = static_cast<float>(penX_ + w) / s;
  g.v1 = static_cast<float>(penY_ + h) / s;
  penX_ += w + kPadding;
  rowHeight_ = std::max(rowHeight_, h);
  // An empty range has to be seeded with this glyph's rows first; otherwise the min below would
  // keep the 0 left by TakeDirtyRows and mark everything above as changed.
  if (dirtyEnd_ <= dirtyBegin_) dirtyBegin_ = penY_, dirtyEnd_ = penY_ + h;
  dirtyBegin_ = std::min(dirtyBegin_, penY_);
  dirtyEnd_ = std::max(dirtyEnd_, penY_ + h);
  ++version_;
  return true;
}

const AtlasGlyph& GlyphAtlas::Glyph(ui::FontFaces::GlyphId glyph, float pixelSize, float strokePx) {
  static const AtlasGlyph kEmpty;
  if (!faces_) return kEmpty;
  // Face, index, size and stroke occupy separate bits: the clamps keep size at or below 16380 (14
  // bits from bit 16) and stroke at or below 1020 (10 bits).
  const std::uint64_t key = (static_cast<std::uint64_t>(glyph.face & 0x3F) << 58) |
                            (static_cast<std::uint64_t>(glyph.index & 0xFFFFFF) << 34) |
                            (Quarters(pixelSize, 4095) << 16) | Quarters(strokePx, 255);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph g;
  const float quantised = static_cast<float>(Quarters(pixelSize, 4095)) / 4.0f;
  const float stroke = static_cast<float>(Quarters(strokePx, 255)) / 4.0f;
  ++rasterised_;
  // When Render returns false, the empty entry is still cached and not tried again; when Pack
  // fails, nothing is cached, so the glyph can be retried after the clear.
  if (faces_->Render(glyph, quantised, stroke, scratch_) && !Pack(scratch_, g)) return kEmpty;
  return glyphs_.emplace(key, g).first->second;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t codePoint) {
  static const AtlasGlyph kEmpty;
  if (!faces_) return kEmpty;
  auto it = characters_.find(codePoint);
  if (it != characters_.end()) return it->second;
  AtlasGlyph g = Glyph(faces_->Find(codePoint), static_cast<float>(pixelSize_));
  // Once full, zero width may mean that packing failed, so the character is not cached.
  if (full_ && g.width == 0) return kEmpty;
  g.advance = faces_->AdvanceEm(0, codePoint) * static_cast<float>(pixelSize_);
  return characters_.emplace(codePoint, g).first->second;
}

float GlyphAtlas::MeasureLine(std::u32string_view line) {
  float w = 0;
  for (char32_t c : line) w += Glyph(c).advance;
  return w;
}

}  // namespace engine
