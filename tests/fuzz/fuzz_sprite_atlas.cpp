// Reads arbitrary bytes as a sprite atlas file: no crash, a message for every refusal, and every
// sprite of an accepted atlas lies inside a page it names.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuietLog.h"
#include "platform/ui/draw/UISprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  engine::ui::SpriteAtlas atlas;
  std::string error;
  if (!engine::ui::UISprites::ParseAtlas(std::string_view(reinterpret_cast<const char*>(data), size), atlas,
                                         error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const auto& [name, sprite] : atlas.sprites) {
    for (const auto* r : {&sprite.rect, sprite.rect2x ? &*sprite.rect2x : nullptr}) {
      if (!r) continue;
      if (r->page < 0 || r->page >= static_cast<int>(atlas.pages.size())) std::abort();
      const auto& page = atlas.pages[static_cast<size_t>(r->page)];
      if (r->x < 0 || r->y < 0 || r->x + r->width > page.width || r->y + r->height > page.height)
        std::abort();
    }
  }
  return 0;
}
