// Synthesis: timing, pitch, filters, levels and seamless loops of rendered recipes.
#include "soundgen/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "soundgen/Recipe.h"

namespace {

constexpr double kRate = soundgen::kSampleRate;

soundgen::Recipe Parse(const std::string& text) {
  soundgen::RecipeResult result = soundgen::ParseRecipe(text, "test.json");
  EXPECT_TRUE(result.recipe) << result.error;
  return result.recipe.value_or(soundgen::Recipe{});
}

std::vector<float> RenderText(const std::string& text) {
  soundgen::RenderResult result = soundgen::Render(Parse(text));
  EXPECT_EQ(result.error, "");
  return result.samples;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// Sign changes per second between two sample positions: twice the frequency of a periodic wave.
double CrossingsPerSecond(const std::vector<float>& s, size_t from, size_t to) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return crossings / ((to - from) / kRate);
}

// Share of the signal's energy in its sample-to-sample change: near 0 for dull sounds, high for bright.
double Brightness(const std::vector<float>& s) {
  double energy = 0, change = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    energy += s[i] * s[i];
    change += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  }
  return change / energy;
}

TEST(SoundgenSynthTest, LengthPeakAndDeterminism) {
  const std::string text = R"({"length": 0.25, "peak": 0.7, "seed": 3, "voices": [
      {"wave": "sine", "pitch": 440, "gain": 3, "envelope": {"decay": 0.2, "sustain": 0}},
      {"wave": "noise", "gain": 2, "filter": {"type": "lowpass", "cutoff": 3000, "to": 200}}]})";
  std::vector<float> a = RenderText(text);
  EXPECT_EQ(a.size(), 11025u);
  EXPECT_NEAR(Peak(a), 0.7, 1e-6);  // loud voices are scaled down, never clipped
  EXPECT_EQ(a, RenderText(text));

  std::string reseeded = text;
  reseeded.replace(reseeded.find("\"seed\": 3"), 9, "\"seed\": 4");
  EXPECT_NE(a, RenderText(reseeded));
}

TEST(SoundgenSynthTest, VoiceSoundsFromStartThroughItsRelease) {
  std::vector<float> s = RenderText(R"({"length": 0.3, "voices": [{"wave": "sine", "pitch": 440, "start": 0.1,
      "length": 0.05, "envelope": {"attack": 0.005, "sustain": 1, "release": 0.02}}]})");
  size_t start = 4410, released = size_t(0.17 * kRate) + 1;
  EXPECT_EQ(Peak(s, 0, start), 0.0f);
  EXPECT_GT(Peak(s, start, start + 441), 0.1f);               // attack done within 10 ms
  EXPECT_GT(Peak(s, size_t(0.155 * kRate), released), 0.0f);  // still releasing
  EXPECT_EQ(Peak(s, released), 0.0f);
}

TEST(SoundgenSynthTest, OneShotEndsOnSilence) {
  std::vector<float> s = RenderText(R"({"length": 0.1, "voices": [{"wave": "square", "pitch": 220}]})");
  EXPECT_EQ(s.back(), 0.0f);
  EXPECT_LT(Peak(s, s.size() - 20), 0.15f);  // a 4 ms ramp, not a cut at 0.89
}

TEST(SoundgenSynthTest, EveryWavePlaysItsPitch) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    std::vector<float> s =
        RenderText(std::string(R"({"length": 0.5, "voices": [{"wave": ")") + wave + R"(", "pitch": 440}]})");
    EXPECT_NEAR(CrossingsPerSecond(s, 2205, 19845), 880, 15) << wave;
  }
}

TEST(SoundgenSynthTest, GlideAndArpeggioMoveThePitch) {
  std::vector<float> glide = RenderText(R"({"length": 1.0, "voices": [{"wave": "sine",
      "pitch": {"from": 200, "to": 800, "time": 0.5}}]})");
  EXPECT_NEAR(CrossingsPerSecond(glide, 0, 2205), 2 * 200, 40);
  EXPECT_NEAR(CrossingsPerSecond(glide, 26460, 44100), 2 * 800, 20);  // held at the end of the glide

  std::vector<float> arp = RenderText(R"({"length": 0.5, "voices": [{"wave": "triangle", "pitch": 300,
      "arpeggio": {"steps": [0, 12], "rate": 0.25}}]})");
  EXPECT_NEAR(CrossingsPerSecond(arp, 1000, 10000), 600, 15);
  EXPECT_NEAR(CrossingsPerSecond(arp, 12000, 21000), 1200, 15);
}

TEST(SoundgenSynthTest, FiltersShapeTheSpectrum) {
  auto noise = [](const std::string& filter) {
    return RenderText(R"({"length": 0.5, "voices": [{"wave": "noise", "filter": )" + filter + "}]}");
  };
  double white = Brightness(noise(R"([])"));
  double low = Brightness(noise(R"({"type": "lowpass", "cutoff": 500})"));
  double high = Brightness(noise(R"({"type": "highpass", "cutoff": 8000})"));
  double band = Brightness(noise(R"({"type": "bandpass", "cutoff": 2000, "q": 4})"));
  double low1 = Brightness(noise(R"({"type": "lowpass1", "cutoff": 500})"));
  double high1 = Brightness(noise(R"({"type": "highpass1", "cutoff": 8000})"));
  EXPECT_NEAR(white, 2.0, 0.1);  // uncorrelated samples
  EXPECT_LT(low, 0.05);
  EXPECT_GT(high, 2.5);
  EXPECT_GT(band, low);
  EXPECT_LT(band, white);
  EXPECT_LT(low1, 0.3);
  EXPECT_GT(high1, white);
}

TEST(SoundgenSynthTest, EchoRepeatsAfterItsDelay) {
  std::vector<float> s = RenderText(R"({"length": 0.5, "echo": {"delay": 0.2, "feedback": 0, "mix": 0.5},
      "voices": [{"wave": "sine", "pitch": 440, "length": 0.05, "envelope": {"release": 0}}]})");
  EXPECT_EQ(Peak(s, size_t(0.06 * kRate), size_t(0.2 * kRate)), 0.0f);
  EXPECT_NEAR(Peak(s, size_t(0.2 * kRate), size_t(0.26 * kRate)), 0.5f * Peak(s, 0, 2205), 0.01);
  EXPECT_EQ(Peak(s, size_t(0.26 * kRate)), 0.0f);
}

TEST(SoundgenSynthTest, AllSilentVoicesIsAnError) {
  soundgen::RenderResult result =
      soundgen::Render(Parse(R"({"length": 0.1, "voices": [{"wave": "sine", "pitch": 440, "gain": 0}]})"));
  EXPECT_TRUE(result.samples.empty());
  EXPECT_NE(result.error.find("renders silence"), std::string::npos) << result.error;
}

// A loop is its steady state: rendered once, or with its pattern written out twice, the same period
// comes out. Without folding the tails over the seam, the first copy would lack the notes ringing
// in from the end and the two would differ.
TEST(SoundgenSynthTest, LoopIsSeamless) {
  auto loop = [](const std::string& pattern) {
    return RenderText(
        R"({"echo": {"delay": 0.3, "feedback": 0.5, "mix": 0.4}, "music": {"bpm": 120, "tracks": [
        {"instrument": {"wave": "saw", "envelope": {"release": 0.6}, "filter": {"type": "lowpass", "cutoff": 2000}},
         "pattern": ")" +
        pattern + R"("},
        {"instrument": {"wave": "sine", "pitch": {"from": 150, "to": 50}, "envelope": {"decay": 0.05, "sustain": 0}},
         "pattern": "- - X -"}]}})");
  };
  std::vector<float> once = loop("- - - - C3 . - - - - - - - - G2 .");
  std::vector<float> twice = loop("- - - - C3 . - - - - - - - - G2 . - - - - C3 . - - - - - - - - G2 .");
  ASSERT_EQ(once.size(), 88200u);  // 16 sixteenths at 120 bpm
  ASSERT_EQ(twice.size(), 2 * once.size());
  double worst = 0;
  for (size_t i = 0; i < twice.size(); ++i)
    worst = std::max(worst, double(std::fabs(twice[i] - once[i % once.size()])));
  EXPECT_LT(worst, 1e-4);
  EXPECT_GT(Peak(once, 0, 100), 0.01f);  // the G2 and its echoes ring on past the seam
}

}  // namespace
