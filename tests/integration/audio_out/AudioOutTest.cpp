// What reaches the speakers: the game runs on SDL's file-writing audio driver, which plays the
// mixer's output into a file at the pace of a real device. A race is heard, muted settings are
// silent, and a button click puts its clip's energy into the output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "../../unit/battle_scene/BattleSession.h"
#include "game/res/ResHelper.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/InputState.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UIStage.h"

namespace battletest {
namespace {

namespace fs = std::filesystem;

class AudioOutTest : public BattleSession {
 protected:
  void SetUp() override {
    BattleSession::SetUp();
    output_ = dir / "speakers.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    engine::AudioMixer::UseSystemDevice();
    ASSERT_FALSE(engine::AudioMixer::Instance().isSilent()) << SDL_GetError();
  }
  void TearDown() override {
    engine::AudioMixer::UseSilentDevice();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    BattleSession::TearDown();
  }

  // Lets the device play on until `seconds` of output exist (it plays in real time, so this waits
  // for the device, not for the game), then closes it and returns every sample it played.
  std::vector<float> PlayedFor(float seconds) {
    const auto want = static_cast<std::uintmax_t>(seconds * engine::AudioMixer::kSampleRate *
                                                  engine::AudioMixer::kChannels * sizeof(float));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code ec;
    while (fs::file_size(output_, ec) < want && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Close();
  }
  // Waits (for the device, in real time) until every voice has played out.
  static bool WaitForQuiet() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine::AudioMixer::Instance().voiceCount() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Closes the device (the file is complete then) and reads it back as the mixer's float samples.
  std::vector<float> Close() {
    engine::AudioMixer::UseSilentDevice();
    std::ifstream in(output_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }
  // Starts the game, touches the road and races `seconds` of game time; what the device played.
  std::vector<float> RaceFor(float seconds) {
    if (!StartGame()) return {};
    Frames(10);
    Touch();
    EXPECT_FALSE(scene->pause);
    Seconds(seconds);
    return PlayedFor(0.5f);
  }
  static double Rms(const std::vector<float>& samples) {
    return samples.empty() ? 0.0 : std::sqrt(Energy(samples) / double(samples.size()));
  }
  static double Energy(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return sum;
  }

  fs::path output_;
};

TEST_F(AudioOutTest, ARaceIsHeard) {
  const std::vector<float> out = RaceFor(3.0f);
  ASSERT_GT(out.size(), 1000u);
  EXPECT_GT(Rms(out), 0.01) << "the race is not heard";
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s >= -1.0f && s <= 1.0f; }));
}

TEST_F(AudioOutTest, MutedMusicAndSoundAreSilent) {
  game::ResHelper::SetMusicFlag(false);
  game::ResHelper::SetSoundFlag(false);
  const std::vector<float> out = RaceFor(3.0f);
  ASSERT_GT(out.size(), 1000u);
  EXPECT_EQ(Rms(out), 0.0) << "muted, yet something is heard";
}

TEST_F(AudioOutTest, AButtonClickPlaysItsClipsEnergy) {
  game::ResHelper::SetMusicFlag(false);
  game::ResHelper::SetSoundFlag(false);  // whatever the level's start plays is not heard
  ASSERT_TRUE(StartGame());
  Frames(10);
  ui().OpenWindowWithMsg("PauseWindow", game::UILayer::HUD1, 2, std::any());
  Frames(60);
  ASSERT_TRUE(WaitForQuiet());
  game::ResHelper::SetSoundFlag(true);
  const engine::AudioClipRef click = game::UIManager::GetGlobalButtonAudio();
  ASSERT_NE(click, nullptr);
  const auto pcm = engine::AudioMixer::LoadPcm(*click);
  ASSERT_NE(pcm, nullptr);

  // A finger taps the continue button.
  engine::ui::UIObject* button = ui().GetWindowChildByPath("PauseWindow/contineBtn");
  ASSERT_NE(button, nullptr);
  const engine::Vector2 centre = button->LocalToGlobal({button->width() * 0.5f, button->height() * 0.5f});
  engine::InputState::Instance().Tap(engine::ui::UIStage::Instance().UIToScreen(centre));
  Frames(3);
  EXPECT_FALSE(ui().IsWindowOpen("PauseWindow"));
  EXPECT_EQ(engine::AudioMixer::Instance().voiceCount(), 1);
  ASSERT_TRUE(WaitForQuiet());

  double expected = 0;
  for (float s : pcm->samples) expected += double(s) * s;
  const double volume = game::UIManager::GetGlobalButtonAudioVolume();
  expected *= volume * volume;
  ASSERT_GT(expected, 1.0);
  EXPECT_NEAR(Energy(Close()), expected, expected * 1e-3);
}

}  // namespace
}  // namespace battletest
