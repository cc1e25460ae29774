/*
 * Converts WAV bytes to stereo floats at the wanted rate. DecodeWav checks the parsed header,
 * works out how many output frames the data yields, then either reports that length or
 * interpolates each frame from values read by SampleAt.
 */
#include "platform/audio/AudioPcm.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/res/WavInfo.h"

namespace engine {
namespace {

// Scales to -1 up to just under 1: an 8-bit 0 gives -1, 128 gives 0 and 255 gives about 0.992.
float SampleAt(const uint8_t* data, int bits, size_t index) {
  if (bits == 8) return (static_cast<int>(data[index]) - 128) / 128.0f;  // 8-bit PCM is unsigned
  // Low byte first; the cast restores the sign, so bytes 00 80 become -32768 and then -1.
  auto raw = static_cast<int16_t>(data[2 * index] | (data[2 * index + 1] << 8));
  return raw / 32768.0f;
}

constexpr int kMinSourceRate = 4000;
constexpr int kMaxSourceRate = 192000;

}  // namespace

std::shared_ptr<const AudioPcm> DecodeWav(std::span<const uint8_t> bytes, int sampleRate, WavPart part) {
  auto info = ParseWav(bytes);
  if (!info || sampleRate <= 0) return nullptr;
  if (info->bitsPerSample != 8 && info->bitsPerSample != 16) return nullptr;
  if (info->channels != 1 && info->channels != 2) return nullptr;
  // A rate far outside what recorders write would blow a small file up into gigabytes of samples.
  if (info->sampleRate < kMinSourceRate || info->sampleRate > kMaxSourceRate) {
    Log::Errorf("audio clip refused: sample rate {} Hz is outside {}..{}", info->sampleRate, kMinSourceRate,
                kMaxSourceRate);
    return nullptr;
  }
  // Keeps the unsigned subtraction below from wrapping around.
  if (info->dataOffset > bytes.size()) return nullptr;
  // A header may announce more data than the file holds; only the bytes present are used, and the
  // division below drops an incomplete last frame.
  size_t available = std::min<size_t>(info->dataSize, bytes.size() - info->dataOffset);
  const uint8_t* data = bytes.data() + info->dataOffset;
  const size_t frameBytes = size_t(info->channels) * (info->bitsPerSample / 8);
  const size_t srcFrames = available / frameBytes;

  auto pcm = std::make_shared<AudioPcm>();
  pcm->sampleRate = sampleRate;
  if (srcFrames == 0) return pcm;
  const double step = double(info->sampleRate) / sampleRate;
  // 1000 frames at 22050 Hz become 2000 at 44100 Hz, with a step of 0.5. Both parts share this
  // number, so a silent voice lasts as long as a heard one.
  const auto outFrames = static_cast<size_t>(std::floor(double(srcFrames) * sampleRate / info->sampleRate));
  if (part == WavPart::LengthOnly) {
    pcm->lengthFrames = outFrames;
    return pcm;
  }
  pcm->samples.resize(outFrames * AudioPcm::kChannels);
  auto channel = [&](size_t frame, int c) {
    int src = info->channels == 1 ? 0 : c;
    return SampleAt(data, info->bitsPerSample, frame * info->channels + src);
  };
  for (size_t i = 0; i < outFrames; ++i) {
    double pos = i * step;
    auto f0 = static_cast<size_t>(pos);
    if (f0 >= srcFrames) f0 = srcFrames - 1;
    // The last source frame has no successor and is held: in that example output 1999 sits at
    // 999.5 and uses frame 999 twice.
    size_t f1 = f0 + 1 < srcFrames ? f0 + 1 : f0;
    float t = static_cast<float>(pos - f0);
    for (int c = 0; c < AudioPcm::kChannels; ++c) {
      float a = channel(f0, c), b = channel(f1, c);
      pcm->samples[i * AudioPcm::kChannels + c] = a + (b - a) * t;
    }
  }
  return pcm;
}

}  // namespace engine
