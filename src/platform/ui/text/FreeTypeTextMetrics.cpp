/*
 * Measures text by summing per-character advances in ems and multiplying by the font size. Open
 * loads the faces in fallback order; after that, each character is resolved to the first face that
 * has it, and the result is cached. Public calls that look up glyphs take the mutex, and the
 * private lookups rely on it being held, because they change both the cache and FreeType's glyph
 * slot.
 */
#include "platform/ui/text/FreeTypeTextMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace engine::ui {

// Owns one FT_Face. The handle stays null when opening fails, hence the test in the destructor.
struct FreeTypeTextMetrics::Face {
  FT_Face face = nullptr;
  float unitsPerEm = 1.0f;
  bool kerning = false;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

FT_Library Lib(void* library) { return static_cast<FT_Library>(library); }

// Characters that take no room whatever the font says (some fonts give control codes a box).
bool IsZeroWidth(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0xFEFF ||
         (cp >= 0xFE00 && cp <= 0xFE0F);
}

constexpr float kTabSpaces = 4.0f;

}  // namespace

FreeTypeTextMetrics::FreeTypeTextMetrics() = default;

FreeTypeTextMetrics::~FreeTypeTextMetrics() {
  // Faces go first: FT_Done_FreeType destroys the faces still open in the library, so closing one
  // afterwards would touch freed memory.
  faces_.clear();
  if (library_) FT_Done_FreeType(Lib(library_));
}

std::unique_ptr<FreeTypeTextMetrics> FreeTypeTextMetrics::Open(const std::vector<FontFile>& files) {
  std::unique_ptr<FreeTypeTextMetrics> m(new FreeTypeTextMetrics());
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("FreeTypeTextMetrics: FreeType failed to start");
    return nullptr;
  }
  m->library_ = lib;
  float lineHeight = 0.0f;
  for (const FontFile& file : files) {
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, file.path.c_str(), file.faceIndex, &face->face) != 0) {
      Log::Errorf("FreeTypeTextMetrics: cannot open font \"{}\" (face {})", file.path, file.faceIndex);
      continue;
    }
    FT_Face f = face->face;
    // Everything is divided by units_per_EM, so a font without it cannot be used; leaving the
    // iteration closes the face.
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
      Log::Errorf("FreeTypeTextMetrics: \"{}\" is not a scalable font, skipped", file.path);
      continue;
    }
    face->unitsPerEm = static_cast<float>(f->units_per_EM);
    face->kerning = FT_HAS_KERNING(f);
    float height = static_cast<float>(f->height);
    // The descender is normally negative, so 800 and -200 give 1000 units.
    if (height <= 0.0f) height = static_cast<float>(f->ascender - f->descender);
    lineHeight = std::max(lineHeight, height / face->unitsPerEm);
    // Both vectors grow together, so one index names the same font in faces_ and files_.
    m->faces_.push_back(std::move(face));
    m->files_.push_back(file);
  }
  if (m->faces_.empty()) return nullptr;
  if (lineHeight > 0.0f) m->lineHeightEm_ = lineHeight;
  return m;
}

std::unique_ptr<FreeTypeTextMetrics> FreeTypeTextMetrics::OpenSystemFonts() {
  std::vector<FontFile> files;
  if (auto latin = FontLocator::Find("sans-serif", U'A')) files.push_back(*latin);
  if (auto cjk = FontLocator::Find("sans-serif:lang=zh-cn", U'\u4E2D')) {
    // One font may answer both requests; a second copy would never be reached by the fallback.
    const bool same = !files.empty() && files[0].path == cjk->path && files[0].faceIndex == cjk->faceIndex;
    if (!same) files.push_back(*cjk);
  }
  if (files.empty()) return nullptr;
  return Open(files);
}

const FreeTypeTextMetrics::Glyph& FreeTypeTextMetrics::GlyphFor(char32_t cp) const {
  auto it = cache_.find(cp);
  if (it != cache_.end()) return it->second;
  // A character that no face has keeps face 0 and glyph 0, and that result is cached too.
  Glyph g;
  for (size_t i = 0; i < faces_.size(); ++i) {
    const FT_UInt index = FT_Get_Char_Index(faces_[i]->face, static_cast<FT_ULong>(cp));
    if (index != 0) {
      g.face = static_cast<int>(i);
      g.index = index;
      break;
    }
  }
  // Unscaled advances keep the result linear in the font size and the cache size-independent.
  const Face& face = *faces_[static_cast<size_t>(g.face)];
  // With FT_LOAD_NO_SCALE the advance is in font units: 1024 in a 2048-unit font becomes 0.5 em.
  // If loading fails, the advance stays 0.
  if (FT_Load_Glyph(face.face, g.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
    g.advance = static_cast<float>(face.face->glyph->advance.x) / face.unitsPerEm;
  }
  // References into an unordered_map survive rehashing, so a caller may hold one glyph while
  // looking up another.
  return cache_.emplace(cp, g).first->second;
}

float FreeTypeTextMetrics::AdvanceLocked(char32_t previous, char32_t cp) const {
  // This must precede the zero-width test, which would also catch the tab as a control code.
  if (cp == U'\t') return kTabSpaces * GlyphFor(U' ').advance;
  if (IsZeroWidth(cp)) return 0.0f;
  const Glyph& g = GlyphFor(cp);
  float advance = g.advance;
  // Glyph indexes mean something only within their own font, so a pair split across two faces gets
  // no kerning.
  if (previous && !IsZeroWidth(previous) && previous != U'\t') {
    const Glyph& p = GlyphFor(previous);
    const Face& face = *faces_[static_cast<size_t>(g.face)];
    if (p.face == g.face && face.kerning) {
      FT_Vector kern{};
      if (FT_Get_Kerning(face.face, p.index, g.index, FT_KERNING_UNSCALED, &kern) == 0) {
        advance += static_cast<float>(kern.x) / face.unitsPerEm;
      }
    }
  }
  return advance;
}

float FreeTypeTextMetrics::Advance(char32_t previous, char32_t cp, float fontSize) const {
  std::lock_guard lock(mutex_);
  return AdvanceLocked(previous, cp) * fontSize;
}

int FreeTypeTextMetrics::FaceFor(char32_t cp) const {
  std::lock_guard lock(mutex_);
  return GlyphFor(cp).face;
}

TextSize FreeTypeTextMetrics::MeasureLine(std::string_view utf8, float fontSize) const {
  const std::u32string cps = DecodeUtf8(utf8);
  float ems = 0.0f;
  {
    // Decoding is done before locking; one lock then covers the whole line.
    std::lock_guard lock(mutex_);
    char32_t prev = 0;
    for (char32_t cp : cps) {
      ems += AdvanceLocked(prev, cp);
      prev = cp;
    }
  }
  return {std::max(0.0f, ems * fontSize), LineHeight(fontSize)};
}

float FreeTypeTextMetrics::LineHeight(float fontSize) const { return lineHeightEm_ * fontSize; }

WrappedText FreeTypeTextMetrics::MeasureWrapped(std::string_view utf8, float fontSize, float maxWidth) const {
  std::lock_guard lock(mutex_);
  // The mutex is not recursive and is already held here, so this calls AdvanceLocked; Advance
  // would lock again.
  auto advance = [&](char32_t previous, char32_t cp) { return AdvanceLocked(previous, cp) * fontSize; };
  return WrapWith(utf8, maxWidth, lineHeightEm_ * fontSize, advance);
}

}  // namespace engine::ui
