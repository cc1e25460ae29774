// The game between races in the windowed game: a player five levels in, with coins, a rank reward
// waiting and today's sign-in open, is played by the autopilot through the home screen. The sign-in,
// the try-out offer of the level, the home screen, the rank ladder, the garage with its turning car
// and the shop are captured and checked where their layout says things are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "support/ShotSession.h"

namespace {

using testshots::Hex;
using testshots::Middle;
using testshots::Shot;

class MetaScreens : public testshots::ShotSession {
 protected:
  void SetUp() override {
    ShotSession::SetUp();
    if (IsSkipped()) return;
    engine::PreferenceStore store;
    ASSERT_TRUE(store.Open(dir_ / "data"));
    for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{{"TotalPassLevelCount", 5},
                                                                             {"levelIndexInTheme", 5},
                                                                             {"item_2", 3000},
                                                                             {"item_1", 40},
                                                                             {"duanwei_level", 2},
                                                                             {"FirstTryOut", 1},
                                                                             {"FirstEnd", 1}})
      store.SetInt(key, value);
    store.Close();
  }
  static int Count(const Shot& shot, const std::string& pathEnd) {
    int n = 0;
    for (const auto& o : shot.layout["objects"]) {
      const std::string path = o["path"];
      n += path.size() >= pathEnd.size() &&
           path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0;
    }
    return n;
  }
  static bool HasText(const Shot& shot, const std::string& text) {
    for (const auto& t : shot.Texts())
      if (t["text"] == text) return true;
    return false;
  }
};

TEST_F(MetaScreens, SignInTryOutHomeLadderGarageAndShopShowWhatTheLayoutSays) {
  const std::vector<Shot> shots = Play({"SignWindow", "TryOutWindow@0.75", "MainWindow:battle",
                                        "DuanWeiWindow", "MainWindow:car", "MainWindow:shop"},
                                       "--dt 0.05 --seed 3 --autoplay --levels 2 --frames 8000");
  ASSERT_EQ(shots.size(), 6u);
  const Shot &sign = shots[0], &tryOut = shots[1], &home = shots[2], &ladder = shots[3], &garage = shots[4],
             &shop = shots[5];

  // Sign-in: the header band in its colour, seven days, today's slot highlighted.
  const auto header = sign.Rect("/SignWindow/n2");
  ASSERT_EQ(header.size(), 4u);
  EXPECT_GT(sign.Share(Middle(header, 0.8f), Hex(0xFF8A1F)), 0.5f);
  for (int day = 1; day <= 7; ++day) EXPECT_TRUE(HasText(sign, "Day " + std::to_string(day))) << day;
  EXPECT_EQ(Count(sign, "/itemList/SignItem/n7"), 1) << "one slot is today's";

  // The try-out offer (not the first: it can be closed and costs a video): the car turning on the
  // window's own stage (a good part of the middle of its picture is neither the stage's backdrop nor
  // its floor; without the car it is all one or the other), its progress at the start, the video button in
  // its colour with the video icon.
  const auto picture = tryOut.Rect("/TryOutWindow/sceneLoader");
  ASSERT_EQ(picture.size(), 4u);
  const int right = static_cast<int>(picture[0] + picture[2]) - 20;
  const engine::Color stageBack = tryOut.At(right, static_cast<int>(picture[1]) + 20);
  const engine::Color ground = tryOut.At(right, static_cast<int>(picture[1] + picture[3]) - 20);
  // The car stands in the lower half: the camera leaves its robot room above it.
  const std::vector<float> car{picture[0] + 0.35f * picture[2], picture[1] + 0.5f * picture[3],
                               0.3f * picture[2], 0.3f * picture[3]};
  EXPECT_LT(tryOut.Share(car, stageBack, 0.06f) + tryOut.Share(car, ground, 0.06f), 0.75f) << "the car";
  EXPECT_TRUE(HasText(tryOut, "0%"));
  const auto tryButton = tryOut.Rect("/TryOutWindow/adBtn/n0");
  ASSERT_EQ(tryButton.size(), 4u);
  EXPECT_GT(tryOut.Share(Middle(tryButton, 0.6f), Hex(0xFFC21A)), 0.4f);
  EXPECT_FALSE(tryOut.Rect("/TryOutWindow/adBtn/adLoader").empty());
  EXPECT_FALSE(tryOut.Rect("/TryOutWindow/closeBtn").empty());

  // Home: the coin chip's gold, the rank button's shield, one dot per level of the theme, the chest.
  const auto coin = home.Rect("/coinBtn/icon/coin");
  ASSERT_EQ(coin.size(), 4u);
  EXPECT_GT(
      home.Share(coin, Hex(0xFFD23F)) + home.Share(coin, Hex(0xFFE27A)) + home.Share(coin, Hex(0xF2B81C)),
      0.25f);
  EXPECT_FALSE(home.Rect("/BattlePage/duanweiBtn/duanweiIconLoader").empty());
  EXPECT_EQ(Count(home, "/barList/LevelProgressItem"), 8);
  EXPECT_FALSE(home.Rect("/BattlePage/baoxiangBtn").empty());

  // The ladder: its bar in the highlight colour beside the tiers, the big ranks' names.
  const auto bar = ladder.Rect("/DuanWeiWindow/content/bar/barImage");
  ASSERT_EQ(bar.size(), 4u);
  ASSERT_GT(bar[3], 0);
  EXPECT_GT(ladder.Share(Middle(bar, 0.6f), Hex(0xFFF36B)), 0.5f);
  EXPECT_GE(Count(ladder, "/SmallSegmentItem"), 3);

  // The garage: every car in the row, and the selected one on its stage between the name and the
  // modules (in the middle of the screen, below the room its robot needs): many pixels there are
  // neither the floor nor the backdrop.
  EXPECT_EQ(Count(garage, "/carList/CarListItem"), 8);
  const auto name = garage.Rect("/CarsPage/carNameTxt"), modules = garage.Rect("/CarsPage/n22");
  ASSERT_TRUE(name.size() == 4 && modules.size() == 4);
  const std::vector<float> stage{210, name[1] + name[3] + 80, 160, modules[1] - (name[1] + name[3]) - 120};
  const engine::Color floor = garage.At(30, static_cast<int>(modules[1]) - 20);
  const engine::Color backdrop = garage.At(270, static_cast<int>(name[1] + name[3]) + 30);
  EXPECT_LT(garage.Share(stage, floor, 0.06f) + garage.Share(stage, backdrop, 0.06f), 0.5f) << "the car";

  // The shop: three daily boxes and three offers, each with its video button in the ad colour.
  EXPECT_EQ(Count(shop, "/dayFreeList/LiBaoItem"), 3);
  EXPECT_EQ(Count(shop, "/limitTimeList/limitTimeItem"), 3);
  const auto box = shop.Rect("/LiBaoItem/adBtn/n0");
  ASSERT_EQ(box.size(), 4u);
  EXPECT_GT(shop.Share(Middle(box, 0.6f), Hex(0xFFC21A)), 0.4f);
}

}  // namespace
