// iconatlas: packs the icons the build rasterised (one PNG per icon at 1x and at 2x) into atlas
// pages and writes the sprite atlas file the UI reads (platform/ui/draw/UISprites.h).
//
//   iconatlas --list FILE --in1x DIR --in2x DIR --out DIR [--name icons] [--page 2048]
//
// Every name of --list (one a line) is a sprite: <name>.png of --in1x is its picture at 1x (its
// size), the same file of --in2x its 2x picture. Pages are at most --page pixels wide and high at both
// scales, filled in shelves, tallest sprites first; each sprite's edge pixels are repeated into a border
// around it so that filtering and mipmaps never mix neighbours. Output: DIR/atlas.json, DIR/<name>_<n>.png
// and DIR/<name>_<n>@2x.png. The same input gives the same output.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kBorder = 2;  // repeated edge pixels on each side of a sprite

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

struct Placed {
  int page = 0, x = 0, y = 0;
};

bool Load(const fs::path& file, Picture& out) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

// Shelf packing of sprites (in the given order) into pages of at most `limit` square.
std::vector<Placed> Pack(const std::vector<const Picture*>& pictures, int limit,
                         std::vector<std::pair<int, int>>& pages) {
  std::vector<Placed> placed(pictures.size());
  int page = 0, x = 0, y = 0, shelf = 0, used = 0;
  pages.clear();
  pages.push_back({limit, 0});
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int w = pictures[i]->width + 2 * kBorder, h = pictures[i]->height + 2 * kBorder;
    if (x + w > limit) x = 0, y += shelf, shelf = 0;
    if (y + h > limit) {
      pages[static_cast<size_t>(page)].second = used;
      pages.push_back({limit, 0});
      ++page, x = 0, y = 0, shelf = 0, used = 0;
    }
    placed[i] = {page, x + kBorder, y + kBorder};
    x += w;
    shelf = std::max(shelf, h);
    used = std::max(used, y + h);
  }
  pages[static_cast<size_t>(page)].second = used;
  // Heights up to the next power of two, for GPUs that prefer them.
  for (auto& [w, h] : pages) {
    int p = 1;
    while (p < h) p *= 2;
    h = std::max(p, 1);
  }
  return placed;
}

void Blit(const Picture& src, const Placed& at, int pageWidth, std::vector<unsigned char>& page) {
  for (int y = -kBorder; y < src.height + kBorder; ++y)
    for (int x = -kBorder; x < src.width + kBorder; ++x) {
      const int sx = std::clamp(x, 0, src.width - 1), sy = std::clamp(y, 0, src.height - 1);
      const unsigned char* p = &src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4];
      unsigned char* q = &page[(static_cast<size_t>(at.y + y) * pageWidth + at.x + x) * 4];
      std::copy(p, p + 4, q);
    }
}

}  // namespace

int main(int argc, char** argv) {
  fs::path in1x, in2x, out, listFile;
  std::string name = "icons";
  int limit = 2048;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--in1x")
      in1x = argv[i + 1];
    else if (flag == "--in2x")
      in2x = argv[i + 1];
    else if (flag == "--out")
      out = argv[i + 1];
    else if (flag == "--list")
      listFile = argv[i + 1];
    else if (flag == "--name")
      name = argv[i + 1];
    else if (flag == "--page")
      limit = std::max(64, std::atoi(argv[i + 1]));
  }
  if (in1x.empty() || out.empty() || listFile.empty()) {
    std::fprintf(stderr,
                 "usage: iconatlas --list FILE --in1x DIR [--in2x DIR] --out DIR [--name N] [--page SIZE]\n");
    return 2;
  }
  std::map<std::string, Picture> one, two;
  std::ifstream list(listFile);
  for (std::string sprite; std::getline(list, sprite);) {
    if (sprite.empty()) continue;
    Picture p;
    if (!Load(in1x / (sprite + ".png"), p)) {
      std::fprintf(stderr, "iconatlas: cannot read %s.png in %s\n", sprite.c_str(), in1x.string().c_str());
      return 1;
    }
    one.emplace(sprite, std::move(p));
    Picture q;
    if (!in2x.empty() && Load(in2x / (sprite + ".png"), q)) two.emplace(sprite, std::move(q));
  }
  if (one.empty()) {
    std::fprintf(stderr, "iconatlas: no PNG in %s\n", in1x.string().c_str());
    return 1;
  }
  // Tallest first, then by name: stable output.
  std::vector<std::string> order;
  for (const auto& [sprite, p] : one) order.push_back(sprite);
  std::stable_sort(order.begin(), order.end(),
                   [&](const std::string& a, const std::string& b) { return one[a].height > one[b].height; });
  nlohmann::json atlas;
  atlas["pages"] = nlohmann::json::array();
  fs::create_directories(out);
  auto write = [&](std::map<std::string, Picture>& set, int pageLimit, const std::string& suffix,
                   std::map<std::string, std::pair<int, Placed>>& where) -> bool {
    std::vector<const Picture*> list;
    std::vector<std::string> names;
    for (const std::string& sprite : order)
      if (auto it = set.find(sprite); it != set.end()) list.push_back(&it->second), names.push_back(sprite);
    std::vector<std::pair<int, int>> pages;
    const std::vector<Placed> placed = Pack(list, pageLimit, pages);
    const int firstPage = static_cast<int>(atlas["pages"].size());
    std::vector<std::vector<unsigned char>> pixels;
    for (const auto& [w, h] : pages) pixels.emplace_back(static_cast<size_t>(w) * h * 4, 0);
    for (size_t i = 0; i < list.size(); ++i) {
      Blit(*list[i], placed[i], pages[static_cast<size_t>(placed[i].page)].first,
           pixels[static_cast<size_t>(placed[i].page)]);
      Placed global = placed[i];
      global.page += firstPage;
      where[names[i]] = {global.page, global};
    }
    for (size_t p = 0; p < pages.size(); ++p) {
      const std::string file = name + "_" + std::to_string(p) + suffix;
      const fs::path path = out / (file + ".png");
      if (!stbi_write_png(path.string().c_str(), pages[p].first, pages[p].second, 4, pixels[p].data(),
                          pages[p].first * 4)) {
        std::fprintf(stderr, "iconatlas: cannot write %s\n", path.string().c_str());
        return false;
      }
      atlas["pages"].push_back({{"file", file}, {"width", pages[p].first}, {"height", pages[p].second}});
    }
    return true;
  };
  std::map<std::string, std::pair<int, Placed>> at1, at2;
  if (!write(one, limit, "", at1) || (!two.empty() && !write(two, limit, "@2x", at2))) return 1;
  nlohmann::json sprites = nlohmann::json::object();
  for (const auto& [sprite, p] : one) {
    const Placed& a = at1[sprite].second;
    nlohmann::json s = {{"size", {p.width, p.height}}, {"rect", {a.page, a.x, a.y, p.width, p.height}}};
    if (auto it = two.find(sprite); it != two.end()) {
      const Placed& b = at2[sprite].second;
      s["rect2x"] = {b.page, b.x, b.y, it->second.width, it->second.height};
    }
    sprites[sprite] = s;
  }
  atlas["sprites"] = sprites;
  std::ofstream(out / "atlas.json") << atlas.dump(1) << "\n";
  std::printf("iconatlas: %zu sprites, %zu pages in %s\n", one.size(), atlas["pages"].size(),
              out.string().c_str());
  return 0;
}
