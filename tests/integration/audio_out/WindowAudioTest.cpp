// The game in a window plays through the system's audio device (SDL's file-writing driver here), and
// without a device says so once and plays on silently.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test runs the game executable as a child process through the shell and judges it by what it
// leaves in a temp directory named after the test's process id: its stderr in log.txt and, under
// the disk driver, raw samples in out.raw. Run refills log_ each time, so the log checks must
// follow it.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts occurrences, so a part found twice on one line adds 2.
int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class WindowAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // The skip leaves SetUp before dir_ is set; TearDown still runs, and removing an empty path
    // does nothing.
    if (!display || !*display) GTEST_SKIP() << "no display";
    dir_ = fs::temp_directory_path() / ("roadbrawl-window-audio-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the windowed game for `frames` fixed frames under `driver`, with the autopilot playing when
  // `autoplay`; the exit code.
  int Run(const std::string& driver, int frames, bool autoplay) {
    const std::string command =
        "SDL_AUDIODRIVER=" + driver + " SDL_DISKAUDIOFILE=" + (dir_ / "out.raw").string() + " " +
        ROADBRAWL_EXE + " --data-dir " + (dir_ / "data").string() +
        " --window 270x480 --no-vsync --dt 0.0166667 --seed 7" + (autoplay ? " --autoplay" : "") +
        " --frames " + std::to_string(frames) + " > /dev/null 2> " + (dir_ / "log.txt").string();
    const int status = std::system(command.c_str());
    log_ = ReadText(dir_ / "log.txt");
    // A shell that did not exit normally gives -1, which cannot pass for the expected 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  std::string log_;
};

TEST_F(WindowAudioTest, AWindowedRaceIsPlayedThroughTheDevice) {
  Run("disk", 400, true);
  ASSERT_EQ(CountLines(log_, "audio: device opened"), 1) << log_;
  std::ifstream in(dir_ / "out.raw", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only whole floats are kept: 10 bytes give 2 samples, and the copy below stops at 8 bytes.
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_GT(samples.size(), 10000u);
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  EXPECT_GT(std::sqrt(sum / double(samples.size())), 0.01) << "the race is not heard";
}

TEST_F(WindowAudioTest, WithoutADeviceOneLineSaysSoAndTheGamePlaysOn) {
  EXPECT_EQ(Run("no-such-driver", 120, false), 0) << log_;
  // This count takes in every audio message, so a warning repeated per sound would fail here.
  EXPECT_EQ(CountLines(log_, "audio:"), 1) << log_;
  EXPECT_EQ(CountLines(log_, "using the silent device"), 1) << log_;
}

}  // namespace
