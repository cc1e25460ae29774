#include "platform/res/Texture2D.h"

#include <algorithm>
#include <climits>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Bounds what one (possibly corrupt) header can make the decoder allocate: 4096² RGBA is 64 MiB
// (twice that while a 16-bit image is converted). The game's textures and curve maps are far smaller.
constexpr int kMaxTextureSize = 4096;

// Whether every chunk of a PNG file lies inside the file. The decoder grows its buffer to the
// length a chunk header declares before reading the chunk, so a few bytes claiming a chunk of 2 GiB
// would make it allocate that much.
bool PngChunksFit(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return false;
  size_t at = 8;
  while (bytes.size() - at >= 12) {  // length, type, data, CRC
    const size_t length = (size_t{bytes[at]} << 24) | (size_t{bytes[at + 1]} << 16) |
                          (size_t{bytes[at + 2]} << 8) | size_t{bytes[at + 3]};
    if (length > bytes.size() - at - 12) return false;
    const bool end =
        bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
    at += 12 + length;
    if (end) return true;
  }
  return false;  // no IEND: truncated
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      rgba_(std::move(rgba)),
      name_(std::move(name)) {
  // A pixel array that does not match the size would be read past its end; fall back to empty.
  if (rgba_.size() != static_cast<size_t>(width_) * height_ * 4) {
    width_ = height_ = 0;
    rgba_.clear();
  }
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.empty() || bytes.size() > INT_MAX) return nullptr;
  if (!PngChunksFit(bytes)) {
    Log::Errorf("texture {} refused: not a complete PNG file", name);
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The header's size is checked before decoding: a few bytes can declare an image of gigabytes.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return nullptr;
  if (w <= 0 || h <= 0 || w > kMaxTextureSize || h > kMaxTextureSize) {
    Log::Errorf("texture {} refused: {}x{} is larger than {}x{}", name, w, h, kMaxTextureSize,
                kMaxTextureSize);
    return nullptr;
  }
  stbi_set_flip_vertically_on_load_thread(1);
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return nullptr;
  std::vector<std::uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return std::make_shared<Texture2D>(w, h, std::move(rgba), std::move(name));
}

int Texture2D::Wrap(int i, int n) const {
  if (wrap_ == TextureWrapMode::Repeat) {
    int m = i % n;
    return m < 0 ? m + n : m;
  }
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

Color Texture2D::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0) return Color::clear;
  const auto* p = &rgba_[(static_cast<size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_)) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0 || !std::isfinite(u) || !std::isfinite(v)) return Color::clear;
  // Keep the coordinates in a range where the float-to-int steps below are exact; repeat mode
  // is periodic, clamp mode flat outside 0..1.
  if (wrap_ == TextureWrapMode::Repeat) {
    u -= std::floor(u);
    v -= std::floor(v);
  } else {
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
  }
  const float x = u * width_ - 0.5f, y = v * height_ - 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::Lerp(bottom, top, ty);
}

}  // namespace engine
