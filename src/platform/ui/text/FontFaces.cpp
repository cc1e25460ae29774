/*
 * Opens font files as a fallback chain and tells which face has a character, how wide it is in ems
 * and what its pixels look like. Open builds the set; AdvanceFor then walks the chain once per
 * code point and caches the result, which Find and AdvanceEm read, and Render draws the glyph id
 * that Find gave. Lookups and rendering share one mutex because both load into the face's single
 * glyph slot. A character that no face has resolves to glyph 0 of face 0.
 */
#include "platform/ui/text/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::ui {

// Owns one FT_Face, which has to be released while the library is still alive. Outline faces use
// unitsPerEm and kerning; colour faces use the strike fields and leave kerning false.
struct FontFaces::Face {
  FT_Face face = nullptr;
  float unitsPerEm = 1.0f;
  bool kerning = false;
  // Colour bitmap faces: the strike used and its pixels per em.
  bool color = false;
  int strike = -1;
  float strikePpem = 0.0f;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

FT_Library Lib(void* library) { return static_cast<FT_Library>(library); }

// Characters that take no room whatever the font says (some fonts give control codes a box).
bool IsZeroWidth(char32_t cp) {
  // Tab falls below 0x20 and so counts as zero width here; AdvanceEm has to handle it before
  // asking.
  return cp < 0x20 || cp == 0x7F || cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0xFEFF ||
         (cp >= 0xFE00 && cp <= 0xFE0F);
}

constexpr float kTabSpaces = 4.0f;

// The strike closest to (and preferably above) 128 pixels per em: emoji are shown up to that size
// without blur.
int PickStrike(FT_Face f) {
  // Stays -1 when the face has no fixed sizes, which makes Open skip it.
  int best = -1;
  float bestPpem = 0;
  for (int i = 0; i < f->num_fixed_sizes; ++i) {
    // y_ppem is 26.6 fixed point: 6976 / 64 = 109 pixels per em.
    const float ppem = static_cast<float>(f->available_sizes[i].y_ppem) / 64.0f;
    if (best < 0 || std::fabs(ppem - 128.0f) < std::fabs(bestPpem - 128.0f)) best = i, bestPpem = ppem;
  }
  return best;
}

// Area-averaged resampling of premultiplied BGRA into straight RGBA of the target size.
void ResampleColor(const FT_Bitmap& src, int w, int h, std::vector<std::uint8_t>& out) {
  out.assign(static_cast<size_t>(w) * h * 4, 0);
  const float sx = static_cast<float>(src.width) / static_cast<float>(w);
  const float sy = static_cast<float>(src.rows) / static_cast<float>(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Shrinking 128 columns to 32 gives sx = 4, so target column 1 averages source columns 4 to
      // 7. When enlarging, the max keeps at least one source pixel in the box, so pixels are
      // repeated.
      const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int yy = y0; yy < y1 && yy < static_cast<int>(src.rows); ++yy)
        for (int xx = x0; xx < x1 && xx < static_cast<int>(src.width); ++xx, ++n) {
          const std::uint8_t* p = src.buffer + yy * src.pitch + xx * 4;
          acc[0] += p[2], acc[1] += p[1], acc[2] += p[0], acc[3] += p[3];
        }
      // Fully transparent pixels keep the zeros from assign, which also avoids dividing by a zero
      // alpha sum.
      if (n == 0 || acc[3] <= 0) continue;
      std::uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
      // Premultiplied sums: dividing by the alpha sum gives the straight colour.
      for (int c = 0; c < 3; ++c)
        o[c] = static_cast<std::uint8_t>(std::min(255.0f, acc[c] * 255.0f / acc[3] + 0.5f));
      // Alpha is averaged over all n pixels read, empty ones included. One pixel with red 128 and
      // alpha 128 beside an empty one gives red 255 and alpha 64.
      o[3] = static_cast<std::uint8_t>(std::min(255.0f, acc[3] / static_cast<float>(n) + 0.5f));
    }
}

// Rows are packed without gaps, since the source pitch may exceed the width. A glyph without
// pixels gives a 0 by 0 result and its buffer is not read.
void CopyCoverage(const FT_Bitmap& b, GlyphBitmap& out) {
  out.width = static_cast<int>(b.width);
  out.height = static_cast<int>(b.rows);
  out.color = false;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels[static_cast<size_t>(y) * out.width + x] = b.buffer[y * b.pitch + x];
}

}  // namespace

FontFaces::FontFaces() = default;

// The order matters: FT_Done_FreeType also destroys the faces still open in the library, so a Face
// released after it would be freed twice.
FontFaces::~FontFaces() {
  if (stroker_) FT_Stroker_Done(static_cast<FT_Stroker>(stroker_));
  faces_.clear();
  if (library_) FT_Done_FreeType(Lib(library_));
}

std::shared_ptr<FontFaces> FontFaces::Open(const std::vector<FontFile>& files) {
  std::shared_ptr<FontFaces> set(new FontFaces());
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("FontFaces: FreeType failed to start");
    return nullptr;
  }
  set->library_ = lib;
  FT_Stroker stroker = nullptr;
  // Failure here is not fatal: stroker_ stays null and Render then draws the plain glyph even when
  // a stroke is asked for.
  if (FT_Stroker_New(lib, &stroker) == 0) set->stroker_ = stroker;
  float lineHeight = 0.0f;
  for (const FontFile& file : files) {
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, file.path.c_str(), file.faceIndex, &face->face) != 0) {
      Log::Errorf("FontFaces: cannot open font \"{}\" (face {})", file.path, file.faceIndex);
      continue;
    }
    FT_Face f = face->face;
    if (FT_IS_SCALABLE(f) && f->units_per_EM != 0) {
      face->unitsPerEm = static_cast<float>(f->units_per_EM);
      face->kerning = FT_HAS_KERNING(f);
      float height = static_cast<float>(f->height);
      // Some fonts give no line height. With ascender 880 and descender -120 at 1000 units per em,
      // the fallback is 1000 units, or 1 em.
      if (height <= 0.0f) height = static_cast<float>(f->ascender - f->descender);
      lineHeight = std::max(lineHeight, height / face->unitsPerEm);
      // Only the first accepted face sets these; if that is a colour face, the defaults from the
      // header remain.
      if (set->faces_.empty()) {
        set->ascenderEm_ = static_cast<float>(f->ascender) / face->unitsPerEm;
        set->descenderEm_ = static_cast<float>(f->descender) / face->unitsPerEm;
      }
    } else if (FT_HAS_COLOR(f) && (face->strike = PickStrike(f)) >= 0) {
      // Colour bitmaps: sizes come from the strike; the line height stays the outline faces'.
      face->color = true;
      face->strikePpem = static_cast<float>(f->available_sizes[face->strike].y_ppem) / 64.0f;
      // The strike selected here stays active for the face's lifetime. AdvanceFor and Render load
      // colour glyphs without selecting a size again, and Render resizes outline faces only.
      if (face->strikePpem <= 0 || FT_Select_Size(f, face->strike) != 0) {
        Log::Errorf("FontFaces: \"{}\" has no usable colour strike, skipped", file.path);
        continue;
      }
    } else {
      Log::Errorf("FontFaces: \"{}\" is neither a scalable nor a colour font, skipped", file.path);
      continue;
    }
    // Both vectors grow together, so a GlyphId's face index is valid in either; skipped files
    // leave no gap.
    set->faces_.push_back(std::move(face));
    set->files_.push_back(file);
  }
  if (set->faces_.empty()) return nullptr;
  // A set of colour faces alone has no outline height and keeps the default.
  if (lineHeight > 0.0f) set->lineHeightEm_ = lineHeight;
  return set;
}

std::shared_ptr<FontFaces> FontFaces::OpenSystemFonts() {
  std::vector<FontFile> files;
  // Different patterns can match the same face of the same file, which is then opened once, at its
  // earliest place in the fallback order.
  auto add = [&files](std::optional<FontFile> f) {
    if (!f) return;
    for (const FontFile& have : files)
      if (have.path == f->path && have.faceIndex == f->faceIndex) return;
    files.push_back(*f);
  };
  // One bold face for everything the design language asks for; the regular one when no bold exists.
  auto latin = FontLocator::Find("sans-serif:weight=bold", U'A');
  add(latin ? latin : FontLocator::Find("sans-serif", U'A'));
  auto cjk = FontLocator::Find("sans-serif:lang=zh-cn:weight=bold", U'\u4E2D');
  add(cjk ? cjk : FontLocator::Find("sans-serif:lang=zh-cn", U'\u4E2D'));
  auto emoji = FontLocator::Find("emoji", U'\U0001F600');
  add(emoji ? emoji : FontLocator::Find("Noto Color Emoji", U'\U0001F600'));
  if (files.empty()) return nullptr;
  return Open(files);
}

std::shared_ptr<const FontFaces> FontFaces::Current() {
  if (auto faces = CurrentTextMetrics().fontFaces()) return faces;
  static std::once_flag once;
  // The shared pointer is never deleted, so the system faces outlive static destruction. A null
  // result is kept too, and the search is not repeated.
  static std::shared_ptr<const FontFaces>* system = nullptr;
  std::call_once(once, [] { system = new std::shared_ptr<const FontFaces>(OpenSystemFonts()); });
  return *system;
}

bool FontFaces::IsInvisible(char32_t cp) { return IsZeroWidth(cp); }

bool FontFaces::IsColor(int face) const {
  return face >= 0 && face < static_cast<int>(faces_.size()) && faces_[static_cast<size_t>(face)]->color;
}

// Needs at least one face, which Open guarantees. The reference stays valid while other characters
// are added, because unordered_map does not move its elements on a rehash; AdvanceEm relies on
// this when it holds two at once.
const FontFaces::Advance& FontFaces::AdvanceFor(char32_t cp) const {
  auto it = advances_.find(cp);
  if (it != advances_.end()) return it->second;
  Advance a;
  // Emoji pictographs come from a colour face when there is one, even where a text face has a
  // plain glyph for them.
  const bool pictograph = cp >= 0x1F000 && cp <= 0x1FAFF;
  // Pass 0 tries colour faces only and pass 1 tries them all. U+1F600 starts at pass 0, and 'A'
  // goes straight to pass 1.
  for (int pass = pictograph ? 0 : 1; pass < 2 && a.index == 0; ++pass)
    for (size_t i = 0; i < faces_.size(); ++i) {
      if (pass == 0 && !faces_[i]->color) continue;
      const FT_UInt index = FT_Get_Char_Index(faces_[i]->face, static_cast<FT_ULong>(cp));
      if (index != 0) {
        a.face = static_cast<int>(i);
        a.index = index;
        break;
      }
    }
  const Face& face = *faces_[static_cast<size_t>(a.face)];
  // A failed load leaves the width at 0, and that is cached as well. For a 128-pixel strike, an
  // advance of 10240 is 160 pixels, or 1.25 em.
  if (face.color) {
    // Strike advances are in 26.6 pixels of the strike.
    if (FT_Load_Glyph(face.face, a.index, FT_LOAD_COLOR) == 0)
      a.em = static_cast<float>(face.face->glyph->advance.x) / 64.0f / face.strikePpem;
  } else if (FT_Load_Glyph(face.face, a.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
    // Unscaled advances keep widths linear in the font size and the cache size-independent.
    a.em = static_cast<float>(face.face->glyph->advance.x) / face.unitsPerEm;
  }
  return advances_.emplace(cp, a).first->second;
}

FontFaces::GlyphId FontFaces::Find(char32_t cp) const {
  std::lock_guard lock(mutex_);
  const Advance& a = AdvanceFor(cp);
  return {a.face, a.index};
}

float FontFaces::AdvanceEm(char32_t previous, char32_t cp) const {
  std::lock_guard lock(mutex_);
  if (cp == U'\t') return kTabSpaces * AdvanceFor(U' ').em;
  if (IsZeroWidth(cp)) return 0.0f;
  const Advance& g = AdvanceFor(cp);
  float advance = g.em;
  // Pairs are not matched across an invisible character, so a joiner between two letters drops
  // their kerning.
  if (previous && !IsZeroWidth(previous) && previous != U'\t') {
    const Advance& p = AdvanceFor(previous);
    const Face& face = *faces_[static_cast<size_t>(g.face)];
    // Glyph indices mean something only within their own face, so a pair split over two faces has
    // no kerning. At 1000 units per em, a kern of -80 turns an advance of 0.6 em into 0.52.
    if (p.face == g.face && face.kerning) {
      FT_Vector kern{};
      if (FT_Get_Kerning(face.face, p.index, g.index, FT_KERNING_UNSCALED, &kern) == 0)
        advance += static_cast<float>(kern.x) / face.unitsPerEm;
    }
  }
  return advance;
}

bool FontFaces::Render(GlyphId glyph, float pixelSize, float strokePx, GlyphBitmap& out) const {
  std::lock_guard lock(mutex_);
  out.width = out.height = 0;
  // Written as a negated comparison so that NaN is refused too. A false return leaves the size at
  // zero in this case, but the other fields of `out` keep their old values.
  if (glyph.face < 0 || glyph.face >= static_cast<int>(faces_.size()) || !(pixelSize > 0.5f)) return false;
  const Face& face = *faces_[static_cast<size_t>(glyph.face)];
  FT_Face f = face.face;
  if (face.color) {
    // Colour glyphs carry their own outline; strokes are not drawn around them.
    if (strokePx > 0 || FT_Load_Glyph(f, glyph.index, FT_LOAD_COLOR) != 0) return false;
    const FT_Bitmap& b = f->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_BGRA || b.width == 0 || b.rows == 0) return false;
    // Drawing at 32 pixels from a 128-pixel strike gives k = 0.25, so a bitmap 136 wide becomes
    // 34. The lower bound of 1 keeps tiny glyphs visible and the divisions in ResampleColor valid.
    const float k = pixelSize / face.strikePpem;
    out.width = std::max(1, static_cast<int>(std::lround(b.width * k)));
    out.height = std::max(1, static_cast<int>(std::lround(b.rows * k)));
    out.bearingX = static_cast<float>(f->glyph->bitmap_left) * k;
    out.bearingY = static_cast<float>(f->glyph->bitmap_top) * k;
    out.color = true;
    ResampleColor(b, out.width, out.height, out.pixels);
    return true;
  }
  // At 72 dpi a point equals a pixel, so 24 pixels per em is passed as 1536 in 26.6 units. The
  // zero width means the same as the height.
  if (FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72, 72) != 0)
    return false;
  // Light hinting snaps only vertically, so the layout's linear advances still hold.
  if (FT_Load_Glyph(f, glyph.index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
  if (strokePx > 0 && stroker_ && f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Glyph g = nullptr;
    // Takes a copy out of the glyph slot, which this function must release.
    if (FT_Get_Glyph(f->glyph, &g) != 0) return false;
    auto stroker = static_cast<FT_Stroker>(stroker_);
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(strokePx * 64.0f)), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // The 0 picks the outer border, and each final 1 replaces `g` and frees the glyph it held. If
    // a step fails, `g` still holds the previous glyph, so the single FT_Done_Glyph below fits
    // both outcomes.
    bool ok = FT_Glyph_StrokeBorder(&g, stroker, 0, 1) == 0 &&
              FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    if (ok) {
      // The cast holds because FT_Glyph_To_Bitmap has succeeded and left a bitmap glyph in `g`.
      auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
      CopyCoverage(bg->bitmap, out);
      out.bearingX = static_cast<float>(bg->left);
      out.bearingY = static_cast<float>(bg->top);
    }
    FT_Done_Glyph(g);
    return ok && out.width > 0 && out.height > 0;
  }
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  CopyCoverage(f->glyph->bitmap, out);
  out.bearingX = static_cast<float>(f->glyph->bitmap_left);
  out.bearingY = static_cast<float>(f->glyph->bitmap_top);
  // A space renders without error but has an empty bitmap, so it reports false here.
  return out.width > 0 && out.height > 0;
}

}  // namespace engine::ui
