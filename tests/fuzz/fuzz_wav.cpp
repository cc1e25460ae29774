// The WAV header reader and the PCM decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "QuietLog.h"
#include "platform/audio/AudioPcm.h"
#include "platform/res/WavInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  auto info = engine::ParseWav(std::span<const uint8_t>(data, size));
  if (info && info->dataOffset + static_cast<uint64_t>(info->dataSize) > size) __builtin_trap();
  engine::DecodeWav(std::span<const uint8_t>(data, size), 44100);
  return 0;
}
