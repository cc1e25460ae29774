/*
 * Turns an image path into a texture reference, texture coordinates and a 1x size, and caches the
 * answer per path. Find and Exists both go through Resolve, which splits the path at its last
 * slash, asks AtlasIn for that folder's parsed atlas and falls back to loading the path as a plain
 * texture. ParseAtlas checks rectangles against their pages before storing a sprite, so FrameOf
 * indexes pages and divides by page sizes without tests of its own. Misses are cached like hits
 * until Clear empties both maps.
 */
#include "platform/ui/draw/UISprites.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/res/Resources.h"

namespace engine::ui {
namespace {

using nlohmann::json;

// Also bounds the numbers of a rectangle, so sums such as x + width stay at or below 16384 and
// cannot overflow an int.
constexpr int kMaxPageSize = 8192;

// The atlas pages must be filled in before this runs. On a page 1024 wide, x 1000 with width 24
// just fits, while width 25 fails. On false, `out` may already hold the rejected numbers.
bool ReadRect(const json& v, const SpriteAtlas& atlas, SpriteAtlas::Rect& out) {
  if (!v.is_array() || v.size() != 5) return false;
  int n[5];
  for (size_t i = 0; i < 5; ++i) {
    if (!v[i].is_number_integer()) return false;
    // Read as long long so that a number too big for int meets the range test before it is
    // narrowed.
    const auto x = v[i].get<long long>();
    if (x < 0 || x > kMaxPageSize) return false;
    n[i] = static_cast<int>(x);
  }
  out = {n[0], n[1], n[2], n[3], n[4]};
  if (out.page >= static_cast<int>(atlas.pages.size()) || out.width <= 0 || out.height <= 0) return false;
  const SpriteAtlas::Page& page = atlas.pages[static_cast<size_t>(out.page)];
  return out.x + out.width <= page.width && out.y + out.height <= page.height;
}

// `w` and `h` are the 1x size even for the doubled picture: a 56 by 56 sprite cut from a 112 by
// 112 rectangle still reports 56 by 56, so layout does not depend on density.
SpriteFrame FrameOf(const std::string& folder, const SpriteAtlas& atlas, const SpriteAtlas::Rect& r, float w,
                    float h) {
  const SpriteAtlas::Page& page = atlas.pages[static_cast<size_t>(r.page)];
  SpriteFrame f;
  f.texture = {UiTexture::Kind::Resource, UiTexturePaths::Intern(folder + "/" + page.file)};
  const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
  // Pages are stored bottom row first, as textures load: the top edge has the larger v.
  f.u0 = static_cast<float>(r.x) / pw;
  f.u1 = static_cast<float>(r.x + r.width) / pw;
  // On a page 512 high, a sprite with y 0 and height 56 gets v0 = 1 and v1 = 1 - 56/512 =
  // 0.890625.
  f.v0 = 1.0f - static_cast<float>(r.y) / ph;
  f.v1 = 1.0f - static_cast<float>(r.y + r.height) / ph;
  f.width = w;
  f.height = h;
  return f;
}

}  // namespace

UISprites& UISprites::Instance() {
  static auto* sprites = new UISprites();
  return *sprites;
}

// Pointers returned by Find point into entries_, so none may be used after this call.
void UISprites::Clear() {
  entries_.clear();
  atlases_.clear();
}

bool UISprites::ParseAtlas(std::string_view text, SpriteAtlas& out, std::string& error) {
  out = {};
  // The last argument turns exceptions off; a syntax error comes back as a discarded value
  // instead.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return error = "not a JSON object", false;
  auto pages = doc.find("pages");
  if (pages == doc.end() || !pages->is_array() || pages->empty())
    return error = "pages: must be a non-empty array", false;
  // Pages are read before sprites because ReadRect checks each rectangle against out.pages.
  for (size_t i = 0; i < pages->size(); ++i) {
    const json& p = (*pages)[i];
    SpriteAtlas::Page page;
    auto file = p.is_object() ? p.find("file") : p.end();
    auto width = p.is_object() ? p.find("width") : p.end();
    auto height = p.is_object() ? p.find("height") : p.end();
    const bool ok = p.is_object() && file != p.end() && file->is_string() && width != p.end() &&
                    width->is_number_integer() && height != p.end() && height->is_number_integer();
    if (ok) {
      page.file = file->get<std::string>();
      // Clamping to one past the limit before narrowing keeps a bad size bad: 100000 becomes 8193
      // and a negative becomes 0, and both are refused below.
      page.width = static_cast<int>(std::clamp<long long>(width->get<long long>(), 0, kMaxPageSize + 1));
      page.height = static_cast<int>(std::clamp<long long>(height->get<long long>(), 0, kMaxPageSize + 1));
    }
    if (!ok || page.file.empty() || page.file.find("..") != std::string::npos || page.width <= 0 ||
        page.height <= 0 || page.width > kMaxPageSize || page.height > kMaxPageSize)
      return error = "pages[" + std::to_string(i) + "]: needs a file name and a size up to 8192", false;
    out.pages.push_back(std::move(page));
  }
  auto sprites = doc.find("sprites");
  if (sprites == doc.end() || !sprites->is_object()) return error = "sprites: must be an object", false;
  for (const auto& [name, s] : sprites->items()) {
    SpriteAtlas::Sprite sprite;
    auto size = s.is_object() ? s.find("size") : s.end();
    bool ok = s.is_object() && size != s.end() && size->is_array() && size->size() == 2 &&
              (*size)[0].is_number() && (*size)[1].is_number();
    if (ok) {
      sprite.width = (*size)[0].get<float>();
      sprite.height = (*size)[1].get<float>();
      ok = sprite.width > 0 && sprite.height > 0 && sprite.width <= kMaxPageSize &&
           sprite.height <= kMaxPageSize;
    }
    auto rect = ok ? s.find("rect") : s.end();
    ok = ok && rect != s.end() && ReadRect(*rect, out, sprite.rect);
    if (ok) {
      // The doubled rectangle may be absent, but one that is present and malformed fails the whole
      // atlas.
      if (auto r2 = s.find("rect2x"); r2 != s.end()) {
        SpriteAtlas::Rect doubled;
        ok = ReadRect(*r2, out, doubled);
        sprite.rect2x = doubled;
      }
    }
    if (!ok)
      return error = "sprites." + name + ": needs a size and a rect [page, x, y, w, h] inside its page",
             false;
    out.sprites.emplace(name, sprite);
  }
  return true;
}

// An empty optional is stored for a folder whose atlas is missing or broken, so the file is tried
// once; only the broken case is logged.
const SpriteAtlas* UISprites::AtlasIn(const std::string& folder) {
  auto it = atlases_.find(folder);
  if (it != atlases_.end()) return it->second ? &*it->second : nullptr;
  std::optional<SpriteAtlas> atlas;
  if (auto text = Resources::LoadText(folder + "/atlas.json")) {
    SpriteAtlas parsed;
    std::string error;
    if (ParseAtlas(*text, parsed, error))
      atlas = std::move(parsed);
    else
      Log::Errorf("sprite atlas {}/atlas.json: {}", folder, error);
  }
  return atlases_.emplace(folder, std::move(atlas)).first->second ? &*atlases_[folder] : nullptr;
}

// For "ui/icons/coin" the folder is "ui/icons" and the sprite "coin". The returned reference
// survives later insertions because map nodes do not move.
UISprites::Entry& UISprites::Resolve(std::string_view path, bool log) {
  auto it = entries_.find(path);
  if (it != entries_.end()) return it->second;
  Entry e;
  const std::string full(path);
  const size_t slash = full.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = full.substr(0, slash), name = full.substr(slash + 1);
    if (const SpriteAtlas* atlas = AtlasIn(folder)) {
      if (auto s = atlas->sprites.find(name); s != atlas->sprites.end()) {
        e.found = true;
        e.normal = FrameOf(folder, *atlas, s->second.rect, s->second.width, s->second.height);
        if (s->second.rect2x) {
          e.hasDoubled = true;
          e.doubled = FrameOf(folder, *atlas, *s->second.rect2x, s->second.width, s->second.height);
        }
      }
    }
  }
  // The frame keeps its default texture coordinates here, which span the whole texture.
  if (!e.found) {
    if (Texture2DRef t = Resources::LoadTexture(full)) {
      e.found = true;
      e.normal.texture = {UiTexture::Kind::Resource, UiTexturePaths::Intern(full)};
      e.normal.width = static_cast<float>(t->width());
      e.normal.height = static_cast<float>(t->height());
    } else if (log) {
      Log::Errorf("UI image: no sprite or texture at \"{}\"", full);
    }
  }
  return entries_.emplace(full, e).first->second;
}

const SpriteFrame* UISprites::Find(std::string_view path, float density) {
  const Entry& e = Resolve(path, true);
  if (!e.found) return nullptr;
  return e.hasDoubled && density > 1.25f ? &e.doubled : &e.normal;
}

bool UISprites::Exists(std::string_view path) {
  auto it = entries_.find(path);
  if (it != entries_.end()) return it->second.found;
  const bool found = Resolve(path, false).found;
  return found;
}

}  // namespace engine::ui
