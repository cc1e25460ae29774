/*
 * Walks the chunks of a RIFF/WAVE buffer in order, taking the sample layout from "fmt " and
 * returning at the first "data" chunk, which must come after it. No samples are copied; dataOffset
 * counts from the start of the buffer passed in.
 */
#include "platform/res/WavInfo.h"

#include <cstring>

namespace engine {
namespace {

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::optional<WavInfo> ParseWav(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  WavInfo info;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = U32(chunk + 4);
    size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
      const uint8_t* f = bytes.data() + body;
      if (U16(f) != 1) return std::nullopt;  // PCM only
      info.channels = U16(f + 2);
      info.sampleRate = static_cast<int>(U32(f + 4));
      info.bitsPerSample = U16(f + 14);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat || info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample <= 0) {
        return std::nullopt;
      }
      uint64_t available = bytes.size() - body;
      info.dataOffset = static_cast<uint32_t>(body);
      // A chunk may claim more bytes than the buffer holds; the size is then what is left.
      info.dataSize = static_cast<uint32_t>(size < available ? size : available);
      double frameBytes = double(info.channels) * (info.bitsPerSample / 8.0);
      if (frameBytes <= 0) return std::nullopt;
      // 88200 bytes of mono 16-bit at 44100 Hz: 2 bytes a frame, 44100 frames, 1 second.
      info.lengthSeconds = static_cast<float>(info.dataSize / frameBytes / info.sampleRate);
      return info;
    }
    // Chunk bodies are padded to an even length, so a size of 5 moves on by 6.
    pos = body + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace engine
