// A scripted session of the windowed game at a fixed step: the home screen, a race played by the
// autopilot through the same input path as a finger, the end window and back home, each captured by
// --screenshot-on with the UI's layout beside it. The pictures are checked where the layout says
// things are: the coin chip shows the coin colour, the race place's text has letter pixels, the end
// window's primary button is the primary colour, and Chinese texts are drawn as letters, not boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Texture2D.h"
#include "platform/ui/text/FontLocator.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
  engine::Texture2DRef image;
  nlohmann::json layout;

  // The rectangle [x, y, w, h] (pixels from the top left) of the first shown object whose path ends so.
  std::vector<float> Rect(const std::string& pathEnd) const {
    for (const auto& o : layout["objects"]) {
      const std::string path = o["path"];
      if (path.size() >= pathEnd.size() &&
          path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
        return o["rect"].get<std::vector<float>>();
    }
    return {};
  }
  std::vector<nlohmann::json> Texts() const {
    std::vector<nlohmann::json> out;
    for (const auto& o : layout["objects"])
      if (o["kind"] == "text" && !o.value("text", std::string()).empty()) out.push_back(o);
    return out;
  }
  // x, y from the top left (pictures are stored bottom row first).
  engine::Color At(int x, int y) const { return image->GetPixel(x, image->height() - 1 - y); }
  // The share of pixels inside the rectangle within `tolerance` of `c`.
  float Share(const std::vector<float>& r, const engine::Color& c, float tolerance = 0.08f) const {
    int n = 0, hits = 0;
    for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[1] + r[3]); ++y)
      for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[0] + r[2]); ++x, ++n) {
        const engine::Color p = At(x, y);
        if (std::fabs(p.r - c.r) < tolerance && std::fabs(p.g - c.g) < tolerance &&
            std::fabs(p.b - c.b) < tolerance)
          ++hits;
      }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
  }
};

engine::Color Hex(unsigned rgb) { return engine::Color::FromBytes(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::vector<float> Middle(const std::vector<float>& r, float share) {
  return {r[0] + r[2] * (1 - share) / 2, r[1] + r[3] * (1 - share) / 2, r[2] * share, r[3] * share};
}

class UiSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    dir_ = fs::temp_directory_path() /
           ("roadbrawl-ui-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Plays until every shot is taken; `shots` are WINDOW names, pictures named after their order.
  std::vector<Shot> Play(const std::vector<std::string>& windows) {
    std::string command = std::string(ROADBRAWL_EXE) + " --data-dir " + (dir_ / "data").string() +
                          " --window 540x960 --dt 0.05 --seed 3 --autoplay --levels 2 --frames 4000";
    for (size_t i = 0; i < windows.size(); ++i)
      command += " --screenshot-on " + windows[i] + "=" + (dir_ / (std::to_string(i) + ".png")).string();
    command += " > " + (dir_ / "out.txt").string() + " 2>&1";
    // The autopilot's second race is cut short when the last picture is taken: only pictures count.
    std::system(command.c_str());
    std::vector<Shot> shots;
    for (size_t i = 0; i < windows.size(); ++i) {
      const fs::path png = dir_ / (std::to_string(i) + ".png"),
                     layout = dir_ / (std::to_string(i) + ".layout.json");
      Shot shot;
      std::ifstream in(png, std::ios::binary);
      shot.image = engine::Texture2D::Decode(
          std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
      std::ifstream text(layout);
      shot.layout = nlohmann::json::parse(text, nullptr, false);
      EXPECT_TRUE(shot.image && shot.layout.is_object())
          << windows[i] << " was not captured; see " << dir_ / "out.txt";
      if (!shot.image || !shot.layout.is_object()) return {};
      shots.push_back(std::move(shot));
    }
    return shots;
  }

  fs::path dir_;
};

TEST_F(UiSession, HomeRaceEndAndBackShowWhatTheLayoutSays) {
  const std::vector<Shot> shots = Play({"MainWindow", "BattleWindow", "EndWindow", "MainWindow"});
  ASSERT_EQ(shots.size(), 4u);
  const Shot &home = shots[0], &hud = shots[1], &end = shots[2], &back = shots[3];

  // The coin chips: the coin's gold (its rim, face and star) where the chip's icon is laid out.
  for (const Shot* shot : {&home, &end, &back}) {
    const auto coin = shot->Rect("/coinBtn/icon/coin");
    ASSERT_EQ(coin.size(), 4u);
    const float gold = shot->Share(coin, Hex(0xFFD23F)) + shot->Share(coin, Hex(0xFFE27A)) +
                       shot->Share(coin, Hex(0xF2B81C));
    EXPECT_GT(gold, 0.25f) << "coin colour in its chip";
  }

  // The race place: its text's rectangle holds letter pixels (white fill and the dark outline)
  // over the HUD box.
  const auto place = hud.Rect("/selfRank/rankTxt");
  ASSERT_EQ(place.size(), 4u);
  EXPECT_GT(hud.Share(place, Hex(0xFFFFFF), 0.1f) + hud.Share(place, Hex(0xFFF36B), 0.1f), 0.05f);
  EXPECT_GT(hud.Share(place, Hex(0x0E0C2B), 0.1f), 0.02f) << "the outline stroke";

  // The end window's primary button: its face in the primary colour.
  const auto take = end.Rect("/EndWindow/closeBtn/n0");
  ASSERT_EQ(take.size(), 4u);
  EXPECT_GT(end.Share({take[0] + 12, take[1] + 8, take[2] - 24, 10}, Hex(0x38D65A)), 0.6f);

  // Back home after the race: the main window again, with the race's coins paid.
  EXPECT_FALSE(back.Rect("/MainWindow/coinBtn").empty());
}

// Chinese texts of the home screen are drawn from a CJK face: every letter has ink in its middle,
// where a missing-glyph box is hollow.
TEST_F(UiSession, ChineseTextsAreDrawnAsLetters) {
  if (!engine::ui::FontLocator::Find("sans-serif:lang=zh-cn", U'\u4E2D'))
    GTEST_SKIP() << "no CJK font installed";
  {
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(dir_ / "data"));
    store.SetString("curLanguage", "chinese");
    store.Close();
  }
  const std::vector<Shot> shots = Play({"MainWindow"});
  ASSERT_EQ(shots.size(), 1u);
  const Shot& home = shots[0];
  int checked = 0;
  for (const auto& text : home.Texts()) {
    const std::string s = text["text"];
    // Texts of two or more different CJK ideographs (three UTF-8 bytes each, lead byte E4..E9).
    bool ideographs = s.size() >= 6 && s.size() % 3 == 0 && s.substr(0, 3) != s.substr(3, 3);
    for (size_t i = 0; ideographs && i < s.size(); i += 3)
      ideographs = static_cast<unsigned char>(s[i]) >= 0xE4 && static_cast<unsigned char>(s[i]) <= 0xE9;
    if (!ideographs) continue;
    const auto r = text["rect"].get<std::vector<float>>();
    // The letters' light fill, and the columns it spans; ideographs are all as wide, so the span
    // splits into one equal cell per letter.
    auto ink = [&](int x, int y) {
      const engine::Color c = home.At(x, y);
      return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
    };
    int x0 = 1 << 30, x1 = -1;
    for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[1] + r[3]); ++y)
      for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[0] + r[2]); ++x)
        if (ink(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x);
    ASSERT_GT(x1, x0) << s << ": no letters drawn";
    // Each letter's ink has some in the middle of its own box; a missing-glyph box is hollow.
    const int letters = static_cast<int>(s.size() / 3), cell = (x1 - x0 + 1) / letters;
    for (int k = 0; k < letters; ++k) {
      int bx0 = 1 << 30, bx1 = -1, by0 = 1 << 30, by1 = -1;
      for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[1] + r[3]); ++y)
        for (int x = x0 + k * cell; x < x0 + (k + 1) * cell; ++x)
          if (ink(x, y))
            bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
      ASSERT_GT(bx1, bx0) << s << ": letter " << k << " has no ink";
      const int w = bx1 - bx0 + 1, h = by1 - by0 + 1;
      int inner = 0;
      for (int y = by0 + h / 4; y < by1 - h / 4; ++y)
        for (int x = bx0 + w / 4; x < bx1 - w / 4; ++x) inner += ink(x, y);
      EXPECT_GT(inner, w * h / 40) << s << ": letter " << k << " is hollow (a missing-glyph box?)";
    }
    ++checked;
  }
  EXPECT_GE(checked, 2) << "the home screen's tab titles are Chinese";
}

}  // namespace
