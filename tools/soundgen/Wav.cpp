/*
 * Builds a mono 16-bit WAV image in memory and puts bytes on disk through a temporary file.
 * EncodeWav appends header fields and samples in file order using the small Put helpers, and its
 * result can go straight to WriteFileAtomically, which reports failure as text.
 */
#include "soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace soundgen {
namespace {

// Shifting writes the lowest byte first whatever the host's byte order, as RIFF requires.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(std::span<const float> samples, int sampleRate) {
  constexpr uint16_t kChannels = 1;
  constexpr uint16_t kBits = 16;
  constexpr uint16_t kBlockAlign = kChannels * kBits / 8;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * kBlockAlign);

  std::vector<uint8_t> out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the tag and size field themselves: 44 - 8 = 36.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, kChannels);
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate) * kBlockAlign);
  Put16(out, kBlockAlign);
  Put16(out, kBits);
  PutTag(out, "data");
  Put32(out, dataSize);
  for (float s : samples) {
    // NaN would pass through clamp and has no defined integer rounding, so it becomes silence.
    double clamped = std::isnan(s) ? 0.0 : std::clamp(static_cast<double>(s), -1.0, 1.0);
    auto value = static_cast<int16_t>(std::lround(clamped * 32767.0));
    Put16(out, static_cast<uint16_t>(value));
  }
  return out;
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the check below also catches late write errors, and the
    // file is no longer open when renamed.
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return "cannot write " + temp.string();
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) {
    std::filesystem::remove(temp, error);
    return "cannot rename " + temp.string() + " to " + path.string();
  }
  return {};
}

}  // namespace soundgen
