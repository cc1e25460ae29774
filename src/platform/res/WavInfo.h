#pragma once
// The header facts of a RIFF/WAVE file with PCM samples.
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct WavInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  uint32_t dataOffset = 0;  // first sample byte
  uint32_t dataSize = 0;    // sample bytes
  float lengthSeconds = 0.0f;
};

// Nullopt for anything that is not a complete little-endian PCM WAV header with a data chunk.
std::optional<WavInfo> ParseWav(std::span<const uint8_t> bytes);

}  // namespace engine
