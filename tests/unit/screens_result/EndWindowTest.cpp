// The end window: what a won race pays, how the multiplier bar and the video decide the multiplied
// reward, what is logged, and that no order of ad callbacks pays twice or loses the reward.
#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "game/services/RemoteConfig.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UITextField.h"

namespace game::resulttest {
namespace {

// Wins a level with chosen statistics, opens the end window and follows the money from the reward
// shown to the balance in the archive. There are two ways out: `closeBtn` takes the plain reward,
// while `endBtn` takes the multiplied one, normally after `ads->Answer` has played the video's
// callbacks. Tests freeze the swinging flag with `HoldFlagAt` before pressing, as its position
// decides the multiplier. The balance, `loadLevels`, the ad requests and the logged events build
// up within a test, so loops compare differences or clear the lists.
class EndWindowTest : public ResultTest {
 protected:
  // A normal level won in second place with three kills: 60 + 3 x 10 = 90 coins.
  EndWindow* WinNormal() {
    // Statistics set before this call survive it: the plain reward test fills in duration, car and
    // weapons first and finds them in the logged event.
    PlayLevel(kNormalLevel);
    stats().killAICount = 3;
    stats().hostRank = 2;
    return OpenEnd();
  }
  // A diamond level with `diamonds` collected.
  EndWindow* WinDiamond(int diamonds) {
    PlayLevel(kDiamondLevel);
    // Has to be set before the window opens, which shows the reward at once.
    stats().curLevelGetDiamond = diamonds;
    return OpenEnd();
  }
};

TEST(EndWindowRewardMath, MultipliedRewardRoundsUpTheDecimalTheBarShows) {
  struct Case {
    float mult;
    int base;
    int paid;
  };
  // 1.5 x 37 = 55.5 pays 56 and 1.1 x 37 = 40.7 pays 41. The float 1.2f is slightly more than 1.2,
  // so rounding up the raw product of 1.2f and 25 could give 31; the decimal product is exactly
  // 30. The million shows the same at a large base.
  const Case cases[] = {{1.5f, 37, 56}, {1.2f, 25, 30},           {1.2f, 100, 120}, {1.1f, 37, 41},
                        {3, 90, 270},   {1.2f, 1000000, 1200000}, {2.5f, 0, 0},     {1, 37, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mult << " x " << c.base);
    EXPECT_EQ(EndWindowSupport::MultipliedReward(c.mult, c.base), c.paid);
  }
  EXPECT_EQ(EndWindowSupport::MultText(1.5f), "x1.5");
  EXPECT_EQ(EndWindowSupport::MultText(5.0f), "x5");
}

TEST_F(EndWindowTest, BarPositionPicksTheBandAndTheVideoPaysItRoundedUp) {
  struct Case {
    int level;
    // 0.408 and 0.592 lie equally far from the middle, and both still belong to the best band.
    float flag;  // flag centre as a share of the bar's width
    float mult;
    // The base times the multiplier, rounded up: 37 x 1.2 = 44.4 pays 45.
    int paid;
  };
  // Normal: base 90 coins, [5, 3, 2]. Diamond: 37 diamonds, [1.5, 1.2, 1].
  const Case cases[] = {
      {kNormalLevel, 0.5f, 5, 450},    {kNormalLevel, 0.592f, 5, 450},  {kNormalLevel, 0.408f, 5, 450},
      {kNormalLevel, 0.7f, 3, 270},    {kNormalLevel, 0.2f, 2, 180},    {kNormalLevel, 0.0f, 2, 180},
      {kDiamondLevel, 0.5f, 1.5f, 56}, {kDiamondLevel, 0.3f, 1.2f, 45}, {kDiamondLevel, 1.0f, 1, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " flag " << c.flag);
    const bool diamond = c.level == kDiamondLevel;
    EndWindow* w = diamond ? WinDiamond(37) : WinNormal();
    ASSERT_NE(w, nullptr);
    HoldFlagAt(*w, c.flag);
    EXPECT_FLOAT_EQ(w->curMultValue, c.mult);
    EXPECT_EQ(w->uis.endBtn->title(), std::to_string(c.paid));

    // Balances carry over from case to case, so only the difference is compared.
    const int coins = Archive::GetCoin(), gems = Archive::GetDiamond();
    const int loadsBefore = loadLevels;
    w->uis.endBtn->FireClick();
    ASSERT_EQ(ads->requests.size(), 1u);
    ads->Answer({"success", "close"});
    // The remainder at once, a twentieth with every icon that lands.
    EXPECT_EQ((diamond ? Archive::GetDiamond() - gems : Archive::GetCoin() - coins), c.paid % 20);
    // For 56 diamonds, 56 % 20 = 16 are paid at once and the other 40 arrive as 20 icons worth 2
    // each. The wait is long enough for all of them to land.
    Seconds(2.5f);
    EXPECT_EQ(Archive::GetCoin() - coins, diamond ? 0 : c.paid);
    EXPECT_EQ(Archive::GetDiamond() - gems, diamond ? c.paid : 0);
    EXPECT_EQ(loadLevels, loadsBefore + 1);
    EXPECT_EQ(ui().GetWindow("EndWindow"), nullptr);

    const auto got = Events("gt_get_coins");
    // Events of earlier cases are still in the list, so the newest one is the one to check.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back()["item_id"], diamond ? "1" : "2");
    EXPECT_EQ(got.back()["item_num"], std::to_string(c.paid));
    EXPECT_EQ(got.back()["method"], diamond ? "bonus_result_ad" : "normal_result_ad");
    // The next case expects exactly one request again.
    ads->requests.clear();
    Seconds(0.5f);  // the close animation
  }
}

TEST_F(EndWindowTest, PlainRewardPaysTheBaseAddsStarsAndLogsTheResult) {
  Archive::AddLevelFaileCount();  // a failure recorded for level 1 earlier
  stats().passUseTime = 42.5f;
  stats().rebirthCount = 1;
  stats().hostId = 7;
  stats().carPower = 321;
  stats().hostLevel = 4;
  // Five levels are given but the event has keys for four weapons, so the fifth must not appear.
  stats().hostWeaponLevels = {1, 2, 3, 4, 5};
  EndWindow* w = WinNormal();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->uis.rewardCountTxt->text(), "90");
  EXPECT_EQ(w->uis.multBar.mult1Txt->text(), "x5");
  EXPECT_EQ(w->uis.multBar.mult3rTxt->text(), "x2");
  EXPECT_EQ(w->uis.rewardTypeCtr->selectedPage(), "coin");
  // Three stars lift the player from tier 0 into tier 1 (second big rank's icon, shown as "2").
  EXPECT_EQ(Archive::GetDuanWeiLevel(), 1);
  EXPECT_EQ(w->uis.duanweiLevelTxt->text(), "2");
  EXPECT_EQ(w->uis.duanweiLoader->url(), "ui://Main/ranking_icon2");
  EXPECT_TRUE(w->uis.endBtn->GetChild("adLoader")->visible());
  // The flag swings on its own.
  const float flagX = w->uis.multBar.barImage->x();
  Frames(10);
  EXPECT_NE(w->uis.multBar.barImage->x(), flagX);
  const auto shown = Events("ad_button_show");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (nlohmann::ordered_json{
                          {"ad_position", "NormalSuccess"}, {"ad_type", "rv"}, {"map_level", "1"}}));

  // The battle scene advances the archive right after opening the window.
  Archive::SetLevelIndex(1);
  // The result is logged when the reward is taken, not when the window opens. That is why the
  // events below carry map_level 2 and failTimes 0, while the button event logged on opening still
  // says level 1.
  Archive::AddPassLevelCount();
  w->uis.closeBtn->FireClick();
  // No time passes after the click: the plain reward is paid in full at once, without waiting for
  // icons.
  EXPECT_EQ(Archive::GetCoin(), 90);
  EXPECT_EQ(loadLevels, 1);
  EXPECT_TRUE(ads->requests.empty());
  const auto end = Events("gt_end_play");
  ASSERT_EQ(end.size(), 1u);
  const nlohmann::ordered_json expected = {
      {"map_level", "2"},   {"play_type", "normal"}, {"result", "success"},
      {"duration", "42.5"}, {"kill", "3"},           {"percentage", "1"},
      {"rank", "2"},        {"deathType", "none"},   {"revive_behavior", "1"},
      {"behavior", "none"}, {"adMultiple", "1"},     {"levelGem", "0"},
      {"levelCoin", "90"},  {"failTimes", "0"},      {"car_id", "7"},
      {"car_power", "321"}, {"car_level", "4"},      {"car_weapon1", "1"},
      {"car_weapon2", "2"}, {"car_weapon3", "3"},    {"car_weapon4", "4"}};
  EXPECT_EQ(end[0], expected);  // values and their order
  const auto got = Events("gt_get_coins");
  ASSERT_EQ(got.size(), 1u);
  // item_left is the balance after the payment; the archive started at 0 coins, so it equals
  // item_num.
  EXPECT_EQ(got[0], (nlohmann::ordered_json{{"map_level", "2"},
                                            {"item_id", "2"},
                                            {"item_num", "90"},
                                            {"item_left", "90"},
                                            {"method", "normal_result"}}));
  // A second press on the way out pays nothing more.
  if (EndWindow* again = dynamic_cast<EndWindow*>(ui().GetWindow("EndWindow"))) again->TakePlainReward();
  EXPECT_EQ(Archive::GetCoin(), 90);
}

TEST_F(EndWindowTest, FinishingPlacesPastTheMultiplierListArePaidLikeItsLast) {
  for (int rank : {3, 4, 5}) {
    SCOPED_TRACE(rank);
    PlayLevel(kNormalLevel);
    // Without kills the 40 coins come from the finishing place alone, against 60 for second place.
    stats().killAICount = 0;
    stats().hostRank = rank;
    EndWindow* w = OpenEnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->totalBaseReward, 40);
    w->TakePlainReward();
    Seconds(0.5f);
  }
}

TEST_F(EndWindowTest, DiamondLevelPaysDiamondsAndAnEmptyRunPaysNothing) {
  EndWindow* w = WinDiamond(0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->uis.rewardCountTxt->text(), "0");
  EXPECT_EQ(w->uis.rewardTypeCtr->selectedPage(), "diamond");
  // The middle of the bar means x1.5, so the zero comes from the empty base and not from the
  // multiplier. The event still reports 1.5.
  HoldFlagAt(*w, 0.5f);
  w->uis.endBtn->FireClick();
  ads->Answer({"success"});
  Seconds(2.5f);
  EXPECT_EQ(Archive::GetDiamond(), 0);
  EXPECT_EQ(Archive::GetCoin(), 0);
  EXPECT_EQ(ads->requests[0].placeId, ads->placementIdRewardvideo());
  const auto end = Events("gt_end_play");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["play_type"], "bonus");
  EXPECT_EQ(end[0]["adMultiple"], "1.5");
  EXPECT_EQ(end[0]["levelGem"], "0");
  const auto shown = Events("ad_button_show");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0]["ad_position"], "BonusSuccess");
}

TEST_F(EndWindowTest, TheFirstEndWindowEverMultipliesWithoutAVideo) {
  // The window counts as the first one only while this key is absent, so it must go before the
  // window opens.
  engine::PreferenceStore::Instance().DeleteKey(EndWindow::kFirstEndKey);
  EndWindow* w = WinNormal();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isFirst);
  EXPECT_FALSE(w->uis.endBtn->GetChild("adLoader")->visible());
  HoldFlagAt(*w, 0.7f);
  w->uis.endBtn->FireClick();
  EXPECT_TRUE(ads->requests.empty());
  Seconds(2.5f);
  // 3 x 90, the same amount a video would have earned, paid with no ad request.
  EXPECT_EQ(Archive::GetCoin(), 270);
  EXPECT_EQ(loadLevels, 1);

  // Later end windows see the key.
  Seconds(0.5f);
  EndWindow* next = WinNormal();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->isFirst);
}

TEST_F(EndWindowTest, AnyOrderOfVideoCallbacksPaysTheRewardExactlyOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    // True for exactly those scripts that contain a success, wherever it stands; a close or an
    // error before it does not cancel the reward.
    bool rewarded;
  };
  const Case cases[] = {{"success then close", {"success", "close"}, true},
                        {"success twice", {"success", "success", "close"}, true},
                        {"close, then a late success", {"close", "success"}, true},
                        {"error", {"error"}, false},
                        {"closed early", {"close"}, false},
                        {"interrupted", {"interrupt", "close"}, false},
                        {"error, then success", {"error", "success"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads->requests.clear();
    const int coins = Archive::GetCoin();
    const int loads = loadLevels;
    EndWindow* w = WinNormal();
    ASSERT_NE(w, nullptr);
    HoldFlagAt(*w, 0.7f);  // x3: 270 coins
    w->uis.endBtn->FireClick();
    ASSERT_EQ(ads->requests.size(), 1u);
    ads->Answer(c.script);
    Seconds(2.5f);
    if (c.rewarded) {
      EXPECT_EQ(Archive::GetCoin() - coins, 270);
      EXPECT_EQ(loadLevels, loads + 1);
      // The reward has been paid and the next level loaded, so a repeated success must leave the
      // balance alone.
      ads->Answer({"success"});  // one more, long after
      EXPECT_EQ(Archive::GetCoin() - coins, 270);
    } else {
      // Nothing paid, the window still works: the plain reward is still there to take.
      EXPECT_EQ(Archive::GetCoin(), coins);
      ASSERT_EQ(ui().GetWindow("EndWindow"), w);
      // After an error or an interrupt the flag must swing again. For the script with only a close
      // the test makes no claim about it.
      if (c.script[0] != "close") EXPECT_FALSE(w->uis.multBar.flagMove->IsPaused());
      w->uis.closeBtn->FireClick();
      EXPECT_EQ(Archive::GetCoin() - coins, 90);
      EXPECT_EQ(loadLevels, loads + 1);
    }
    Seconds(0.5f);
  }
}

TEST_F(EndWindowTest, TakingThePlainRewardDuringAVideoIgnoresItsLateSuccess) {
  EndWindow* w = WinNormal();
  ASSERT_NE(w, nullptr);
  HoldFlagAt(*w, 0.5f);
  w->uis.endBtn->FireClick();
  // Taking the plain reward settles the race, so the success that follows must not add the 450
  // coins of x5.
  w->uis.closeBtn->FireClick();
  ads->Answer({"success", "close"});
  Seconds(2.5f);
  EXPECT_EQ(Archive::GetCoin(), 90);
  EXPECT_EQ(loadLevels, 1);
}

TEST_F(EndWindowTest, AVideoEarnedAfterTheWindowWasClosedStillPays) {
  EndWindow* w = WinNormal();
  ASSERT_NE(w, nullptr);
  HoldFlagAt(*w, 0.7f);
  w->uis.endBtn->FireClick();
  // Unlike a press on `closeBtn`, this closes the window without taking a reward, so the video
  // still on its way keeps its claim.
  ui().CloseAllWindow(true);
  Seconds(0.5f);
  ads->Answer({"success", "success"});
  // Paid in one sum, with no icons to wait for, and only once for two successes. No level is
  // loaded, since the window was closed from outside.
  EXPECT_EQ(Archive::GetCoin(), 270);
  EXPECT_EQ(loadLevels, 0);
}

TEST_F(EndWindowTest, IconsPayAsTheyLandAndThoseStillFlyingWhenTheWindowGoesArePaidAtOnce) {
  EndWindow* w = WinNormal();
  ASSERT_NE(w, nullptr);
  HoldFlagAt(*w, 0.5f);  // x5: 450 = 10 at once + 20 x 22
  w->uis.endBtn->FireClick();
  ads->Answer({"success"});
  EXPECT_EQ(Archive::GetCoin(), 10);
  EXPECT_EQ(w->pendingFlyParts(), 20);
  // Chosen to fall between the first and the last landing. The exact number is left open, and the
  // balance is checked against the count that really landed.
  Seconds(1.6f);
  const int landed = 20 - w->pendingFlyParts();
  EXPECT_GT(landed, 0);
  EXPECT_LT(landed, 20);
  EXPECT_EQ(Archive::GetCoin(), 10 + 22 * landed);
  EXPECT_EQ(w->uis.coinBtn->title(), std::to_string(Archive::GetCoin()));
  // Closing pays the parts still in the air. With 5 landed, for example, the balance is 10 + 5 x
  // 22 = 120 and the close adds 15 x 22 = 330. The 3 s afterwards show that no leftover flight
  // pays its part again.
  w->close();
  EXPECT_EQ(Archive::GetCoin(), 450);
  Seconds(3);
  EXPECT_EQ(Archive::GetCoin(), 450);
  EXPECT_EQ(loadLevels, 1);
}

TEST_F(EndWindowTest, ClosingAsksForAnInterstitialOnlyWhenThePacingAllows) {
  struct Case {
    int openLevel;
    float sinceLastAd;
    bool shown;
  };
  // An open level of -1 or 5 holds the ad back even after 1000 s. With level 1 the interval
  // decides: 100 s is too short, and exactly 300 s is enough, so the limit itself counts as
  // passed.
  const Case cases[] = {{-1, 1000, false}, {5, 1000, false}, {1, 100, false}, {1, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "open level " << c.openLevel << ", " << c.sinceLastAd << " s");
    events.clear();
    RemoteConfig::Singleton().config.interstitialOpenLevel = c.openLevel;
    RemoteConfig::Singleton().config.interstitialInterval = 300;
    // Clock and configuration are set before the window opens, so they are in place when closing
    // it asks about the ad.
    ads->SetAdClock(c.sinceLastAd);
    EndWindow* w = WinNormal();
    ASSERT_NE(w, nullptr);
    w->uis.closeBtn->FireClick();
    const auto asked = Events("ad_button_click");
    ASSERT_EQ(asked.size(), c.shown ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(asked[0]["ad_position"], "interNormalSuccess");
      EXPECT_EQ(asked[0]["ad_type"], "inter");
    }
    Seconds(0.5f);
  }
  // The configuration belongs to a singleton that outlives this test, so the defaults are put back
  // for the tests that follow.
  RemoteConfig::Singleton().config = RemoteConfig::Config();
}

}  // namespace
}  // namespace game::resulttest
