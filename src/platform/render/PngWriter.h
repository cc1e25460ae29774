#pragma once
// Writes RGBA8 pixels as a PNG file (screenshots, render tests).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba` holds `height` rows of `width` pixels; `bottomRowFirst` as OpenGL reads them back.
// False (logged) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool bottomRowFirst);

}  // namespace engine
