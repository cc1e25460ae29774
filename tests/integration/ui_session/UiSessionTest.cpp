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
#include "platform/ui/text/FontLocator.h"
#include "support/ShotSession.h"

namespace fs = std::filesystem;

namespace {

using testshots::Hex;
using testshots::Middle;
using testshots::Shot;

class UiSession : public testshots::ShotSession {};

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
