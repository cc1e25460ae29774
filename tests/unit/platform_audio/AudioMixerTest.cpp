// The mixer's voices, WAV decoding and the silent device; nothing here needs an audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioPcm.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/TestWav.h"

namespace engine {
namespace {

using testsupport::Wav;

// A clip of `frames` stereo frames, every sample `value`.
AudioClipRef ConstantClip(size_t frames, float value) {
  auto pcm = std::make_shared<AudioPcm>();
  pcm->sampleRate = AudioMixer::kSampleRate;
  // Samples are interleaved, so the buffer holds one value per channel for each frame.
  pcm->samples.assign(frames * AudioPcm::kChannels, value);
  auto clip = std::make_shared<const AudioClip>("c", "Sounds/c", float(frames) / AudioMixer::kSampleRate);
  clip->SetPcm(pcm);
  return clip;
}

// The mixer is a single shared instance, so the volume one test changes is put back before the
// next. A listener is created each time because without an enabled one the mix is silent.
class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioMixer::UseSilentDevice();
    Engine::Reset();
    mixer().SetMasterVolume(1.0f);
    listener_ = GameObject::Create("listener")->AddComponent<AudioListener>();
  }
  void TearDown() override { Engine::Reset(); }
  static AudioMixer& mixer() { return AudioMixer::Instance(); }
  std::vector<float> Mix(int frames) {
    // The buffer starts at 99, a value no mix can give, so any sample that Mix fails to write
    // shows up.
    std::vector<float> out(size_t(frames) * 2, 99.0f);
    mixer().Mix(out.data(), frames);
    return out;
  }
  AudioListener* listener_ = nullptr;
};

TEST(AudioPcmTest, DecodesPcmFormatsToStereoAtTheDeviceRate) {
  struct Case {
    const char* name;
    int rate, channels, bits;
    std::vector<int> samples;
    std::vector<float> left, right;  // first output frames
  };
  const std::vector<Case> cases = {
      {"16-bit mono", 44100, 1, 16, {16384, -32768}, {0.5f, -1.0f}, {0.5f, -1.0f}},
      {"16-bit stereo", 44100, 2, 16, {16384, -16384, 0, 8192}, {0.5f, 0.0f}, {-0.5f, 0.25f}},
      {"8-bit mono is unsigned", 44100, 1, 8, {192, 64, 128}, {0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}},
      // 22050 Hz doubles: every second output frame lies halfway between two source frames.
      {"upsampled", 22050, 1, 16, {0, 16384, 16384}, {0.0f, 0.25f, 0.5f, 0.5f}, {0.0f, 0.25f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pcm = DecodeWav(Wav(c.rate, c.channels, c.bits, c.samples), AudioMixer::kSampleRate);
    ASSERT_NE(pcm, nullptr);
    size_t srcFrames = c.samples.size() / c.channels;
    EXPECT_EQ(pcm->frames(), srcFrames * AudioMixer::kSampleRate / c.rate);
    for (size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_NEAR(pcm->samples[2 * i], c.left[i], 1e-4f) << i;
      EXPECT_NEAR(pcm->samples[2 * i + 1], c.right[i], 1e-4f) << i;
    }
    // The length alone (what the silent device keeps time with) is the decoded samples' length.
    auto length =
        DecodeWav(Wav(c.rate, c.channels, c.bits, c.samples), AudioMixer::kSampleRate, WavPart::LengthOnly);
    ASSERT_NE(length, nullptr);
    EXPECT_FALSE(length->hasSamples());
    EXPECT_EQ(length->frames(), pcm->frames());
  }
  for (WavPart part : {WavPart::Samples, WavPart::LengthOnly}) {
    EXPECT_EQ(DecodeWav(Wav(44100, 1, 24, {0, 0, 0}), AudioMixer::kSampleRate, part), nullptr);
    EXPECT_EQ(DecodeWav(Wav(44100, 3, 16, {0, 0, 0}), AudioMixer::kSampleRate, part), nullptr);
  }
}

TEST_F(AudioMixerTest, AVoiceWithoutSamplesKeepsTimeAndMixesSilence) {
  // Started on the silent device from the clip's length only, then mixed by an output.
  auto pcm = std::make_shared<AudioPcm>();
  pcm->sampleRate = AudioMixer::kSampleRate;
  pcm->lengthFrames = 4;
  auto clip = std::make_shared<const AudioClip>("l", "Sounds/l", 4.0f / AudioMixer::kSampleRate);
  clip->SetPcm(pcm);
  int id = mixer().StartVoice(*clip, 1.0f, false);
  ASSERT_NE(id, 0);
  EXPECT_EQ(Mix(3), std::vector<float>(6, 0.0f));
  EXPECT_TRUE(mixer().IsVoicePlaying(id));
  Mix(1);
  EXPECT_FALSE(mixer().IsVoicePlaying(id));
}

TEST_F(AudioMixerTest, VoiceMixesItsSamplesAtItsVolumeAndStopsAtTheEnd) {
  auto clip = ConstantClip(4, 0.5f);
  int id = mixer().StartVoice(*clip, 0.5f, false);
  ASSERT_NE(id, 0);
  // The master volume is set after the voice started and still applies, so it is read while
  // mixing.
  mixer().SetMasterVolume(0.8f);
  // The clip fills 4 of the 6 frames, which is 8 samples. The rest must be zero, and the voice is
  // gone afterwards.
  auto out = Mix(6);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[i], 0.2f, 1e-6f) << i;  // 0.5 * 0.5 * 0.8
  for (int i = 8; i < 12; ++i) EXPECT_EQ(out[i], 0.0f) << i;
  EXPECT_FALSE(mixer().IsVoicePlaying(id));
  EXPECT_EQ(Mix(2), std::vector<float>(4, 0.0f));
}

TEST_F(AudioMixerTest, LoopingVoiceWraps) {
  auto pcm = std::make_shared<AudioPcm>();
  pcm->sampleRate = AudioMixer::kSampleRate;
  pcm->samples = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};
  auto ramp = std::make_shared<const AudioClip>("r", "Sounds/r", 3.0f / AudioMixer::kSampleRate);
  ramp->SetPcm(pcm);
  int id = mixer().StartVoice(*ramp, 1.0f, true);
  auto out = Mix(7);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << i;
  EXPECT_TRUE(mixer().IsVoicePlaying(id));
}

// Two different loud sounds at once: the mix is turned down under full scale instead of clipping,
// both channels alike, and once they end a quiet sound comes back to its own level.
TEST_F(AudioMixerTest, VoicesThatAddUpPastFullScaleAreLimitedNotClipped) {
  auto bang = ConstantClip(AudioMixer::kSampleRate / 10, 0.9f);
  auto boom = ConstantClip(AudioMixer::kSampleRate / 10, 0.8f);
  mixer().StartVoice(*bang, 1.0f, false);
  mixer().StartVoice(*boom, 1.0f, false);
  auto loud = Mix(AudioMixer::kSampleRate / 10);
  float top = 0;
  for (size_t i = 0; i < loud.size(); i += 2) {
    top = std::max(top, std::abs(loud[i]));
    ASSERT_EQ(loud[i], loud[i + 1]) << i;
  }
  EXPECT_LE(top, AudioMixer::kLimiterCeiling + 1e-6f);
  EXPECT_GT(loud.back(), 0.9f) << "held at the ceiling, not pushed down further";

  auto hum = ConstantClip(AudioMixer::kSampleRate, 0.2f);
  mixer().StartVoice(*hum, 1.0f, false);
  EXPECT_LT(Mix(1)[0], 0.2f) << "the limiter comes back gradually";
  Mix(static_cast<int>(AudioMixer::kLimiterRelease * 5 * AudioMixer::kSampleRate));
  EXPECT_NEAR(Mix(1)[0], 0.2f, 0.002f);
}

// A sound asked for in two frames in a row (two hits, a landing seen twice) plays once; asked again
// after the retrigger time it plays on top of the first.
TEST_F(AudioMixerTest, ASoundAskedForAgainAtOnceIsNotStacked) {
  auto hit = ConstantClip(AudioMixer::kSampleRate, 0.3f);
  ASSERT_NE(mixer().StartVoice(*hit, 1.0f, false), 0);
  EXPECT_EQ(mixer().StartVoice(*hit, 1.0f, false), 0);
  EXPECT_NEAR(Mix(1)[0], 0.3f, 1e-6f);
  Mix(static_cast<int>(AudioMixer::kRetriggerSeconds * AudioMixer::kSampleRate) + 1);
  EXPECT_NE(mixer().StartVoice(*hit, 1.0f, false), 0);
  EXPECT_NEAR(Mix(1)[0], 0.6f, 1e-6f);
  EXPECT_EQ(mixer().voiceCount(), 2);
  // Another group, or a looping voice, is a sound of its own.
  EXPECT_NE(mixer().StartVoice(*hit, 1.0f, false, AudioGroup::Music), 0);
  auto loop = ConstantClip(64, 0.1f);
  EXPECT_NE(mixer().StartVoice(*loop, 1.0f, true), 0);
  EXPECT_NE(mixer().StartVoice(*loop, 1.0f, true), 0);
}

TEST_F(AudioMixerTest, GroupVolumesScaleTheirOwnVoices) {
  auto clip = ConstantClip(8, 0.5f);
  auto other = ConstantClip(8, 0.5f);
  mixer().StartVoice(*clip, 1.0f, false, AudioGroup::Music);
  mixer().StartVoice(*other, 0.5f, false, AudioGroup::Effects);
  mixer().SetGroupVolume(AudioGroup::Music, 0.4f);
  mixer().SetGroupVolume(AudioGroup::Effects, 2.0f);  // clamped to 1
  EXPECT_NEAR(Mix(1)[0], 0.5f * 0.4f + 0.25f, 1e-6f);
  mixer().SetGroupVolume(AudioGroup::Effects, 0.0f);
  EXPECT_NEAR(Mix(1)[0], 0.2f, 1e-6f);
}

TEST_F(AudioMixerTest, PitchResamplesBetweenFramesAndShortensTheClip) {
  auto pcm = std::make_shared<AudioPcm>();
  pcm->sampleRate = AudioMixer::kSampleRate;
  pcm->samples = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f};
  auto ramp = std::make_shared<const AudioClip>("r", "Sounds/r", 4.0f / AudioMixer::kSampleRate);
  ramp->SetPcm(pcm);
  struct Case {
    float pitch;
    bool loop;
    std::vector<float> left;
  };
  const std::vector<Case> cases = {
      {2.0f, false, {0.0f, 0.4f, 0.0f}},                                      // every other frame, then done
      {0.5f, false, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0.0f}},  // the last frame holds
      {1.5f, true, {0.0f, 0.3f, 0.6f, 0.1f, 0.4f}},  // a loop interpolates across its seam
      {10.0f, false, {0.0f, 0.0f}},                  // clamped to 4: one frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    mixer().StopAll();
    mixer().StartVoice(*ramp, 1.0f, c.loop, AudioGroup::Effects, c.pitch);
    auto out = Mix(static_cast<int>(c.left.size()));
    for (size_t i = 0; i < c.left.size(); ++i) EXPECT_NEAR(out[2 * i], c.left[i], 1e-5f) << i;
  }
}

TEST_F(AudioMixerTest, FocusLossAndPauseSuspendTheOutputUntilBothAreBack) {
  auto clip = ConstantClip(AudioMixer::kSampleRate, 0.5f);  // 1 s
  const int voice = mixer().StartVoice(*clip, 1.0f, false);
  Application::NotifyFocus(false);
  EXPECT_TRUE(mixer().isSuspended());
  Application::NotifyPause(true);
  Application::NotifyFocus(true);
  EXPECT_TRUE(mixer().isSuspended()) << "still minimised";
  // The silent device's clock stands still too: a whole second of frames leaves the voice playing.
  for (int i = 0; i < 90; ++i) Engine::RunFrame(1 / 60.f);
  EXPECT_TRUE(mixer().IsVoicePlaying(voice));
  Application::NotifyPause(false);
  EXPECT_FALSE(mixer().isSuspended());
  for (int i = 0; i < 70; ++i) Engine::RunFrame(1 / 60.f);
  EXPECT_FALSE(mixer().IsVoicePlaying(voice));
}

TEST_F(AudioMixerTest, NoListenerMeansSilence) {
  auto clip = ConstantClip(4, 0.5f);
  mixer().StartVoice(*clip, 1.0f, false);
  listener_->SetEnabled(false);
  EXPECT_EQ(Mix(2), std::vector<float>(4, 0.0f));
}

TEST_F(AudioMixerTest, SourcesDriveVoicesAndTheSilentDeviceKeepsTime) {
  ASSERT_TRUE(mixer().isSilent());
  // At 60 frames a second this clip lasts six frames, so it still plays after three and has ended
  // after seven.
  auto clip = ConstantClip(AudioMixer::kSampleRate / 10, 0.5f);  // 0.1 s
  auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->SetVolume(0.25f);
  source->Play();
  ASSERT_NE(source->voice(), 0);
  EXPECT_NEAR(Mix(1)[0], 0.125f, 1e-6f);
  // A volume change reaches the voice that is already playing: the sample goes from 0.5 * 0.25 =
  // 0.125 to 0.5.
  source->SetVolume(1.0f);
  EXPECT_NEAR(Mix(1)[0], 0.5f, 1e-6f);

  for (int i = 0; i < 3; ++i) Engine::RunFrame(1 / 60.f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(mixer().IsVoicePlaying(source->voice()));
  EXPECT_NEAR(source->time(), 3 / 60.f, 1e-4f);
  for (int i = 0; i < 4; ++i) Engine::RunFrame(1 / 60.f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(mixer().voiceCount(), 0);

  source->Play();
  EXPECT_EQ(mixer().voiceCount(), 1);
  Object::Destroy(source->gameObject());
  // The object is destroyed during a frame, so one has to run before its voice is gone.
  Engine::RunFrame(1 / 60.f);
  EXPECT_EQ(mixer().voiceCount(), 0);
}

TEST_F(AudioMixerTest, ClipWithoutSamplesStillKeepsGameTime) {
  auto clip = std::make_shared<const AudioClip>("m", "Sounds/missing", 0.05f);
  auto* source = GameObject::Create("s")->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->Play();
  // Voice 0 means that there is none. The source still counts as playing for the clip's stated
  // 0.05 s, so game code waiting for the sound goes on as usual; four frames take about 0.067 s.
  EXPECT_EQ(source->voice(), 0);
  EXPECT_TRUE(source->isPlaying());
  for (int i = 0; i < 4; ++i) Engine::RunFrame(1 / 60.f);
  EXPECT_FALSE(source->isPlaying());
}

// The device thread mixes while the game starts and stops voices; run under a sanitizer this
// catches a voice list touched outside the lock or samples freed under the mixer.
TEST_F(AudioMixerTest, MixingOnAnotherThreadWhileVoicesComeAndGo) {
  // Written here and read by the other thread, so it has to be atomic.
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> out(512);
    while (!done) mixer().Mix(out.data(), 256);
  });
  for (int i = 0; i < 2000; ++i) {
    // This reference is dropped at the end of each pass while the voice may still be playing, so
    // the samples have to outlive it.
    auto clip = ConstantClip(64 + i % 32, 0.1f);
    int id = mixer().StartVoice(*clip, 1.0f, i % 2 == 0);
    if (i % 3 == 0) mixer().StopVoice(id);
    // Every second voice loops and would never end by itself, so they are cleared regularly to
    // keep their number small.
    if (i % 100 == 0) mixer().StopAll();
  }
  // The flag must be set before join, or the mixing loop never ends and join waits forever.
  done = true;
  device.join();
  mixer().StopAll();
  EXPECT_EQ(mixer().voiceCount(), 0);
}

}  // namespace
}  // namespace engine
