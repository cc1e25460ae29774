/*
 * Collects the UI's triangles for a frame and keeps the table that turns texture paths into small
 * ids. PushClip and PopClip maintain the current clip, which is stored with each command when
 * triangles are added, so a clip must be pushed before the geometry it should cut. The path table
 * is shared by the whole process and is not touched by Clear.
 */
#include "platform/render/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

// An id is an index into paths, and index 0 is taken by the empty path, so interned ids start at
// 1. std::less<> lets Intern look up a string_view without building a string.
struct PathTable {
  std::map<std::string, std::uint32_t, std::less<>> ids;
  std::vector<std::string> paths{""};
};

PathTable& Paths() {
  static auto* table = new PathTable();  // texture names outlive every renderer
  return *table;
}

}  // namespace

std::uint32_t UiTexturePaths::Intern(std::string_view path) {
  PathTable& t = Paths();
  auto it = t.ids.find(path);
  if (it != t.ids.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(t.paths.size());
  t.paths.emplace_back(path);
  t.ids.emplace(std::string(path), id);
  return id;
}

// Unknown ids give the empty path. The reference points into a vector that Intern can reallocate,
// so don't hold it across an Intern call.
const std::string& UiTexturePaths::Path(std::uint32_t id) {
  const PathTable& t = Paths();
  return id < t.paths.size() ? t.paths[id] : t.paths[0];
}

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  clipStack_.clear();
  texture_ = {};
  clip_ = {};
}

void UiDrawList::PushClip(float x, float y, float width, float height) {
  clipStack_.push_back(clip_);
  // Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 5 gives 10 to
  // 16. Inside a clip that ends at 12 this becomes 10 to 12, width 2.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  int x1 = static_cast<int>(std::ceil(x + width)), y1 = static_cast<int>(std::ceil(y + height));
  if (clip_.enabled) {
    x0 = std::max(x0, clip_.x);
    y0 = std::max(y0, clip_.y);
    x1 = std::min(x1, clip_.x + clip_.width);
    y1 = std::min(y1, clip_.y + clip_.height);
  }
  // Clips that don't overlap would give a negative size; 0 keeps the clip enabled and empty.
  clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), true};
}

void UiDrawList::PopClip() {
  if (clipStack_.empty()) return;
  clip_ = clipStack_.back();
  clipStack_.pop_back();
}

bool UiDrawList::ClippedAway(float x0, float y0, float x1, float y1) const {
  if (!clip_.enabled) return false;
  // A rectangle that only touches the clip's edge counts as outside.
  return x1 <= static_cast<float>(clip_.x) || y1 <= static_cast<float>(clip_.y) ||
         x0 >= static_cast<float>(clip_.x + clip_.width) || y0 >= static_cast<float>(clip_.y + clip_.height);
}

void UiDrawList::Quad(const float (&x)[4], const float (&y)[4], float u0, float v0, float u1, float v1,
                      UiColor color, bool gray) {
  // The four vertices get consecutive indices, so the first one is enough: a = 8 gives triangles
  // 8, 9, 10 and 8, 10, 11.
  const std::uint32_t a = Vertex(x[0], y[0], u0, v0, color, gray);
  Vertex(x[1], y[1], u1, v0, color, gray);
  Vertex(x[2], y[2], u1, v1, color, gray);
  Vertex(x[3], y[3], u0, v1, color, gray);
  Triangle(a, a + 1, a + 2);
  Triangle(a, a + 2, a + 3);
}

}  // namespace engine
