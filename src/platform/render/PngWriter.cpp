/*
 * Checks that the pixel buffer covers the picture, then has stb_image_write encode it as a
 * four-channel PNG, logging either failure.
 */
#include "platform/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/Log.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool bottomRowFirst) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Errorf("screenshot {}: no picture to write", path);
    return false;
  }
  // stb keeps this flag globally, so it is set on every call, to 0 as well.
  stbi_flip_vertically_on_write(bottomRowFirst ? 1 : 0);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Errorf("screenshot {}: cannot be written", path);
    return false;
  }
  return true;
}

}  // namespace engine
