#pragma once
// Builds PCM WAV files in memory for tests: a header and the given samples (8-bit values 0..255,
// 16-bit values as signed), or silence of a given length.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testsupport {

inline std::vector<uint8_t> Wav(int sampleRate, int channels, int bits, const std::vector<int>& samples) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * bits / 8);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  tag("data");
  u32(dataBytes);
  for (int s : samples) {
    if (bits == 8) {
      out.push_back(static_cast<uint8_t>(s));
    } else {
      u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
  }
  return out;
}

// `seconds` of 16-bit mono silence at `sampleRate`.
inline std::vector<uint8_t> SilentWav(float seconds, int sampleRate = 22050) {
  return Wav(sampleRate, 1, 16, std::vector<int>(static_cast<size_t>(seconds * sampleRate), 0));
}

inline void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
