#pragma once
// What the UI pass hands the renderer for one frame: triangles in screen pixels (origin top left)
// with texture coordinates and colours, cut into commands wherever the texture or the clip
// rectangle changes. Plain CPU data, so the UI pass is built, tested and measured without OpenGL;
// the vectors keep their capacity across frames.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace engine {

// RGBA, 8 bits a channel, straight alpha.
using UiColor = std::uint32_t;
inline UiColor PackUiColor(const Color& c) {
  auto byte = [](float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
  };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

struct UiVertex {
  float x = 0, y = 0;  // pixels
  float u = 0, v = 0;
  UiColor color = 0;
  std::uint32_t gray = 0;  // 255 in the low byte draws the colour as grey
};

struct UiTexture {
  enum class Kind : std::uint8_t {
    Glyphs,    // the glyph atlas (its corner is solid white: plain fills use it too)
    Resource,  // a texture by resource path (UiTexturePaths), rows bottom first as loaded
    Native,    // a GPU texture name (a render texture), rows bottom first
  };
  Kind kind = Kind::Glyphs;
  std::uint32_t id = 0;
  bool operator==(const UiTexture& o) const { return kind == o.kind && id == o.id; }
  bool operator!=(const UiTexture& o) const { return !(*this == o); }
};

// Resource paths of textures by small numbers, for the draw list and the renderer's texture cache.
class UiTexturePaths {
 public:
  static std::uint32_t Intern(std::string_view path);
  static const std::string& Path(std::uint32_t id);
};

// Whole pixels, top left origin; an empty clip hides everything.
struct UiClip {
  int x = 0, y = 0, width = 0, height = 0;
  bool enabled = false;
  bool operator==(const UiClip& o) const {
    return enabled == o.enabled &&
           (!enabled || (x == o.x && y == o.y && width == o.width && height == o.height));
  }
};

struct UiDrawCommand {
  UiTexture texture;
  UiClip clip;
  std::uint32_t firstIndex = 0, indexCount = 0;
};

class UiDrawList {
 public:
  void Clear();
  // Later triangles use this texture / clip (a new command starts when either changes).
  void SetTexture(UiTexture texture) { texture_ = texture; }
  UiTexture texture() const { return texture_; }
  // Clips intersect with the ones pushed before; rectangles in pixels.
  void PushClip(float x, float y, float width, float height);
  void PopClip();
  const UiClip& clip() const { return clip_; }
  // Whether the pixel rectangle lies wholly outside the current clip.
  bool ClippedAway(float x0, float y0, float x1, float y1) const;

  // Appends a vertex and returns its index.
  std::uint32_t Vertex(float x, float y, float u, float v, UiColor color, bool gray = false) {
    vertices_.push_back({x, y, u, v, color, gray ? 255u : 0u});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Command();
    indices_.insert(indices_.end(), {a, b, c});
    commands_.back().indexCount += 3;
  }
  std::uint32_t nextVertex() const { return static_cast<std::uint32_t>(vertices_.size()); }
  // A textured quad, corners in order top left, top right, bottom right, bottom left.
  void Quad(const float (&x)[4], const float (&y)[4], float u0, float v0, float u1, float v1, UiColor color,
            bool gray = false);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }

 private:
  void Command() {
    if (commands_.empty() || commands_.back().texture != texture_ || !(commands_.back().clip == clip_)) {
      if (!commands_.empty() && commands_.back().indexCount == 0) commands_.pop_back();
      commands_.push_back({texture_, clip_, static_cast<std::uint32_t>(indices_.size()), 0});
    }
  }

  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
  std::vector<UiClip> clipStack_;
  UiTexture texture_;
  UiClip clip_;
};

}  // namespace engine
