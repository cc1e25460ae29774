#pragma once
// What an image's texture path shows: a sprite of a packed atlas or a texture file. A path
// "<folder>/<name>" is the sprite <name> of the atlas `<folder>/atlas.json` when that atlas has
// one (icons are packed so, at 1x and 2x, by the build); otherwise it is the texture file at the
// path. Atlas files are read once; a broken one is logged and its sprites are missing.
//
// Atlas file: {"pages": [{"file": "icons_0", "width": 1024, "height": 512}, ...],
//              "sprites": {"coin": {"size": [56, 56], "rect": [page, x, y, w, h],
//                                    "rect2x": [page, x, y, w, h]}, ...}}
// Page files are PNGs beside the atlas file (".png" appended); rects are in page pixels from the
// top left; "size" is the sprite's size at 1x (the units of a nine-slice grid); "rect2x" is
// optional.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/UiDrawList.h"

namespace engine::ui {

struct SpriteFrame {
  UiTexture texture;
  float u0 = 0, v0 = 1, u1 = 1, v1 = 0;  // texture coordinates of the left, top, right and bottom edges
  float width = 0, height = 0;           // size at 1x in pixels
};

struct SpriteAtlas {
  struct Page {
    std::string file;
    int width = 0, height = 0;
  };
  struct Rect {
    int page = 0, x = 0, y = 0, width = 0, height = 0;
  };
  struct Sprite {
    float width = 0, height = 0;
    Rect rect;
    std::optional<Rect> rect2x;
  };
  std::vector<Page> pages;
  std::map<std::string, Sprite, std::less<>> sprites;
};

class UISprites {
 public:
  static UISprites& Instance();
  // Null when the path names neither a sprite nor a loadable texture (logged once per path).
  // `density`: pixels drawn per pixel of the 1x sprite; above 1.25 the 2x picture is used.
  const SpriteFrame* Find(std::string_view path, float density = 1.0f);
  // Whether the path resolves, without logging (content checks).
  bool Exists(std::string_view path);
  // Forgets what was read (content reloads, tests).
  void Clear();

  // Reads an atlas file; false with a message naming the field when it is malformed.
  static bool ParseAtlas(std::string_view json, SpriteAtlas& out, std::string& error);

 private:
  struct Entry {
    bool found = false;
    SpriteFrame normal, doubled;
    bool hasDoubled = false;
  };
  Entry& Resolve(std::string_view path, bool log);
  const SpriteAtlas* AtlasIn(const std::string& folder);

  std::map<std::string, Entry, std::less<>> entries_;
  std::map<std::string, std::optional<SpriteAtlas>, std::less<>> atlases_;
};

}  // namespace engine::ui
