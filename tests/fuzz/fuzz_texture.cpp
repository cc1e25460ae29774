// PNG decoding and bilinear sampling on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "QuietLog.h"
#include "platform/res/Texture2D.h"

// Bytes that do not decode end the run at once; a decoded image is sampled at its middle and at
// coordinates outside 0 to 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  auto texture = engine::Texture2D::Decode(std::span<const uint8_t>(data, size), "fuzz");
  if (texture) {
    texture->GetPixelBilinear(0.5f, 0.5f);
    texture->GetPixelBilinear(-3.25f, 7.5f);
  }
  return 0;
}
