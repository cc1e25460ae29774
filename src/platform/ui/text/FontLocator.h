#pragma once
// Finds installed font files through fontconfig.
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

struct FontFile {
  std::string path;
  int faceIndex = 0;  // face inside a collection (.ttc)
  std::string family;
};

class FontLocator {
 public:
  // The best match for a fontconfig pattern ("sans-serif", "sans-serif:lang=zh-cn") that has a glyph
  // for `mustCover` (fontconfig always answers with some font, so without such a check a Latin face
  // would come back for a CJK request on a machine without CJK fonts). nullopt when none fits or
  // fontconfig cannot start.
  static std::optional<FontFile> Find(std::string_view pattern, char32_t mustCover);
};

}  // namespace engine::ui
