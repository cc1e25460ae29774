// FontLocator in the page: there is no font configuration to ask, so the build ships its faces in
// the content directory's fonts/ folder (tools/webcontent: latin.ttf, latin-bold.ttf, cjk.ttf) and a
// pattern chooses among them by its language and weight.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "platform/ui/text/FontLocator.h"

namespace engine::ui {

namespace {

bool Mentions(std::string_view pattern, std::string_view what) {
  return pattern.find(what) != std::string_view::npos;
}

bool HasGlyph(const std::string& path, char32_t c) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool has = false;
  if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
    has = FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) != 0;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return has;
}

}  // namespace

std::optional<FontFile> FontLocator::Find(std::string_view pattern, char32_t mustCover) {
  const bool cjk =
      Mentions(pattern, "lang=zh") || Mentions(pattern, "lang=ja") || Mentions(pattern, "lang=ko");
  const bool bold = Mentions(pattern, "weight=bold");
  FontFile file;
  file.path = (Resources::ContentRoot() / "fonts" /
               (cjk    ? "cjk.ttf"
                : bold ? "latin-bold.ttf"
                       : "latin.ttf"))
                  .string();
  file.family = cjk ? "WenQuanYi Micro Hei" : "DejaVu Sans";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file.path, ec)) {
    Log::Errorf("FontLocator: the shipped face {} is missing", file.path);
    return std::nullopt;
  }
  if (mustCover != 0 && !HasGlyph(file.path, mustCover)) return std::nullopt;
  return file;
}

}  // namespace engine::ui
