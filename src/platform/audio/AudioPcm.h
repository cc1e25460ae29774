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
  // The length in frames when only the length was read (no samples): all the silent device needs.
  size_t lengthFrames = 0;

  size_t frames() const { return samples.empty() ? lengthFrames : samples.size() / kChannels; }
  bool hasSamples() const { return !samples.empty(); }
};

// What of a WAV file to decode: its samples, or only the length they would have.
enum class WavPart { Samples, LengthOnly };

// The samples of a 8- or 16-bit PCM WAV file (mono or stereo) converted to stereo at `sampleRate`
// by linear interpolation; null for anything else (the caller logs). With LengthOnly the files are
// checked alike and only `lengthFrames` is set, to the number of frames the samples would have.
std::shared_ptr<const AudioPcm> DecodeWav(std::span<const uint8_t> bytes, int sampleRate,
                                          WavPart part = WavPart::Samples);

}  // namespace engine
