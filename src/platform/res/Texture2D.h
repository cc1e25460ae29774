#pragma once
// A decoded image: RGBA8 pixels, rows from the bottom (texture coordinates have v = 0 at the bottom
// row, as the engine's textures do), and a wrap mode used when sampling outside 0..1.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
 public:
  Texture2D(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});

  // A PNG (or other stb_image format) from memory; null when it cannot be decoded (the caller logs).
  static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode mode) { wrap_ = mode; }

  // Pixel (x, y) with x, y wrapped or clamped by the wrap mode.
  Color GetPixel(int x, int y) const;
  // Bilinear between the four nearest pixel centres (pixel i's centre is at u = (i + 0.5) / width).
  Color GetPixelBilinear(float u, float v) const;

 private:
  int Wrap(int i, int n) const;

  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
  std::string name_;
  TextureWrapMode wrap_ = TextureWrapMode::Repeat;
};

using Texture2DRef = std::shared_ptr<Texture2D>;

}  // namespace engine
