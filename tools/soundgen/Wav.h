#pragma once
// 16-bit PCM mono RIFF/WAVE files.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace soundgen {

// The whole file: a 44-byte header ("RIFF", "WAVE", "fmt " of PCM, "data") and the samples, which
// run from -1 to 1 (anything beyond is clamped to full scale).
std::vector<uint8_t> EncodeWav(std::span<const float> samples, int sampleRate);

// Writes beside `path` and renames, so a failed or interrupted write never leaves half a file under
// the real name. Returns the problem, or an empty string.
std::string WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace soundgen
