// WAV files as the engine's reader sees them.
#include "soundgen/Wav.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/res/WavInfo.h"

namespace {

// The index counts samples, not bytes: with offset 44, sample 3 is read from bytes 50 and 51, low
// byte first. Nothing is bounds-checked, so the caller must stay inside the data.
int16_t SampleAt(const std::vector<uint8_t>& bytes, size_t offset, size_t index) {
  size_t at = offset + 2 * index;
  return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

TEST(SoundgenWavTest, EngineReadsTheHeaderAndSamples) {
  // Covers silence, half scale, full scale, values beyond it and a value that is not a number.
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f, NAN};
  std::vector<uint8_t> bytes = soundgen::EncodeWav(samples, 44100);
  std::optional<engine::WavInfo> info = engine::ParseWav(bytes);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->sampleRate, 44100);
  EXPECT_EQ(info->bitsPerSample, 16);
  EXPECT_EQ(info->dataOffset, 44u);
  EXPECT_EQ(info->dataSize, 16u);
  EXPECT_FLOAT_EQ(info->lengthSeconds, 8.0f / 44100.0f);
  EXPECT_EQ(bytes.size(), 44u + 16u);
  // The RIFF size leaves out the first 8 bytes of the file, so 60 bytes give 52. Three of its four
  // bytes are enough for a file this small.
  EXPECT_EQ(bytes[4] | (bytes[5] << 8) | (bytes[6] << 16), int(bytes.size() - 8));  // RIFF size

  // Half scale is 16383.5 and rounds away from zero to 16384. Negative full scale is -32767, not
  // -32768, and NAN becomes silence.
  const int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32767, 0};  // beyond full scale clamps
  for (size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(SampleAt(bytes, info->dataOffset, i), expected[i]) << i;
}

TEST(SoundgenWavTest, WritesWholeFilesOnly) {
  auto dir = std::filesystem::temp_directory_path() / ("soundgen_wav_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> bytes = soundgen::EncodeWav(std::vector<float>(100, 0.25f), 44100);

  // An empty string means success; otherwise the result is the error message.
  EXPECT_EQ(soundgen::WriteFileAtomically(dir / "a.wav", bytes), "");
  std::ifstream in(dir / "a.wav", std::ios::binary);
  std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, bytes);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.wav.tmp"));

  // The parent directory does not exist, and the writer is expected to report that rather than
  // create it.
  EXPECT_NE(soundgen::WriteFileAtomically(dir / "missing" / "b.wav", bytes), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
