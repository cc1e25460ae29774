#pragma once
// Decoded samples of a clip, ready for the mixer: interleaved stereo floats at the device rate.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct AudioPcm {
  static constexpr int kChannels = 2;
  int sampleRate = 0;
  std::vector<float> samples;  // left, right, left, right...

  size_t frames() const { return samples.size() / kChannels; }
};

// The samples of a 8- or 16-bit PCM WAV file (mono or stereo) converted to stereo at `sampleRate`
// by linear interpolation; null for anything else (the caller logs).
std::shared_ptr<const AudioPcm> DecodeWav(std::span<const uint8_t> bytes, int sampleRate);

}  // namespace engine
