// The daily sign-in, the offline earnings and today's video rewards: what each shows, and that each
// pays once whatever order the buttons and the video callbacks come in.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/screens/meta/OfflineRewardWindow.h"
#include "game/screens/meta/SignWindow.h"
#include "game/screens/meta/WatchAdRewardWindow.h"
#include "platform/ui/UIList.h"

namespace game::metatest {
namespace {

class DailyRewardsTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    PassLevels(2);  // the sign-in opens after two levels
  }
  static void SignedDays(int n) {
    for (int i = 0; i < n; ++i) Archive::AddSignDayCount();
  }
  SignWindow* OpenSign() { return ui().OpenWindow<SignWindow>(UILayer::HUD1, false); }
  OfflineRewardWindow* OpenOffline(int minutes) {
    return dynamic_cast<OfflineRewardWindow*>(
        ui().OpenWindowWithMsg("OfflineRewardWindow", UILayer::HUD1, 1, std::any(minutes)));
  }
};

TEST_F(DailyRewardsTest, TheSignInWeekStartsAtTheSignedDaysUntilTheTableRunsOut) {
  struct Case {
    int signedDays, extraRows, firstRow, today;
  };
  // 14 rows: after 9 days rows 6..12 with today third; with 20 rows, after 7 days rows 7..13.
  const Case cases[] = {{0, 0, 0, 0}, {9, 0, 6, 2}, {7, 6, 7, 0}, {16, 6, 12, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.signedDays << " days, " << 14 + c.extraRows << " rows");
    BuildTables();
    for (int id = 15; id < 15 + c.extraRows; ++id)
      GameDataManager::Instance().signinContainer.Add(signinBean{.m_id = id, .m_rewardIds = {2001}});
    engine::PreferenceStore::Instance().SetInt("SignDayCount", c.signedDays);
    SignWindow* w = OpenSign();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->firstRow, c.firstRow);
    EXPECT_EQ(w->todaySlot, c.today);
    ASSERT_EQ(w->uis.itemList->numChildren(), 7);
    for (int i = 0; i < 7; ++i) {
      const char* page = i < c.today ? "have" : i == c.today ? "canGet" : "future";
      EXPECT_EQ(Page(w->uis.itemList->GetChildAt(i), "get"), page) << i;
    }
    EXPECT_EQ(ChildText(w->uis.itemList->GetChildAt(0), "dayTxt"), "Day 1");
    ui().CloseWindow("SignWindow");
  }
}

TEST_F(DailyRewardsTest, SigningInPaysTodayOnceAndClosesTheWindow) {
  SignWindow* w = OpenSign();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Page(w->uis.root, "todayGetState"), "canGet");
  EXPECT_EQ(Events("ad_button_show").back()["ad_position"], "SignIn");
  Click(w->uis.getBtn);
  EXPECT_EQ(Archive::GetCoin(), 100);
  EXPECT_EQ(Archive::GetSignDayCount(), 1);
  EXPECT_FALSE(Archive::CanSign());
  EXPECT_EQ(ui().GetWindow("SignWindow"), nullptr);
  EXPECT_EQ(Events("gt_get_coins").back()["method"], "signIn");
  // The same day again: shown as taken, and nothing to take.
  w = OpenSign();
  EXPECT_EQ(Page(w->uis.root, "todayGetState"), "get");
  w->onGet();
  w->onDouble();
  EXPECT_TRUE(ads->requests.empty());
  EXPECT_EQ(Archive::GetCoin(), 100);
  // The next day the second slot is today's.
  AdvanceClock(24h);
  Archive::CheckCrossDay();
  EXPECT_TRUE(Archive::CanSign());
}

TEST_F(DailyRewardsTest, TheDoubleSignInPaysEachRewardTwiceWithItsOwnAmountOnce) {
  GameDataManager::Instance().signinContainer.list[0].m_rewardIds = {2002};  // 10..19 coins
  SignWindow* w = OpenSign();
  ASSERT_NE(w, nullptr);
  Click(w->uis.doubleBtn);
  ASSERT_EQ(ads->requests.size(), 1u);
  ads->Answer({"success", "success", "close"});
  ads->Answer({"success"});
  const auto paid = Events("gt_get_coins");
  ASSERT_EQ(paid.size(), 2u);  // two copies, once
  for (const auto& p : paid) {
    const int n = std::stoi(p["item_num"].get<std::string>());
    EXPECT_GE(n, 10);
    EXPECT_LT(n, 20);
  }
  EXPECT_EQ(Archive::GetSignDayCount(), 1);
  EXPECT_EQ(LoggedBalance(2), Archive::GetCoin());
}

TEST_F(DailyRewardsTest, OfflineEarningsCapAtADayAndPayOnceByEitherButton) {
  OfflineRewardWindow* w = OpenOffline(5000);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->uis.coinCountTxt->text(), "3380");
  EXPECT_EQ(w->uis.descTxt->text(), "You were away for 5000 minutes");
  EXPECT_EQ(w->uis.doubleBtn->title(), "16900");
  EXPECT_EQ(ChildText(w->uis.doubleBtn, "multTxt"), "x5");
  Click(w->uis.doubleBtn);
  ads->Answer({"success", "success"});
  EXPECT_EQ(Archive::GetCoin(), 16900);
  EXPECT_EQ(ui().GetWindow("OfflineRewardWindow"), nullptr);
  // The absence is paid: its leave time moved to now.
  EXPECT_EQ(Archive::GetOfflineMinutes(), 0);

  w = OpenOffline(30);
  Click(w->uis.doubleBtn);
  Click(w->uis.getBtn);  // the plain reward while the video still plays
  EXPECT_EQ(Archive::GetCoin(), 16900 + 560);
  ads->Answer({"success"});  // the video ends after the window closed
  EXPECT_EQ(Archive::GetCoin(), 16900 + 560);
  EXPECT_EQ(LoggedBalance(2), Archive::GetCoin());
}

// The rates are a tuning row; a row that does not hold all four of them leaves the defaults (2 a
// minute for at most a day, plus 500, five times as many for a video).
TEST_F(DailyRewardsTest, OfflineRatesComeFromTheTuningRow) {
  struct Case {
    std::vector<int> rates;
    int minutes;
    const char *base, *mult, *multTxt;
  } cases[] = {
      {{60, 100, 120, 3}, 90, "190", "570", "x3"},   // 1 a minute, plus 100, times 3
      {{60, 100, 120, 3}, 500, "220", "660", "x3"},  // at most two hours paid
      {{60, 100}, 5000, "3380", "16900", "x5"},      // too short: the defaults
      {{-1, 100, 120, 3}, 5000, "3380", "16900", "x5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    auto& tuning = GameDataManager::Instance().AnythingContainer;
    std::vector<AnythingBean> rows = tuning.list;
    rows.push_back(AnythingBean{.m_id = OfflineRewardWindow::kRatesRow, .m_intArray = c.rates});
    tuning.Assign(std::move(rows));
    OfflineRewardWindow* w = OpenOffline(c.minutes);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->uis.coinCountTxt->text(), c.base);
    EXPECT_EQ(w->uis.doubleBtn->title(), c.mult);
    EXPECT_EQ(ChildText(w->uis.doubleBtn, "multTxt"), c.multTxt);
    ui().CloseWindow("OfflineRewardWindow");
    BuildTables();
  }
}

TEST_F(DailyRewardsTest, VideoRewardsFollowTheLoginDayAndPayEachSlotOnce) {
  engine::PreferenceStore::Instance().SetInt("loginDay", 2);  // 2 x 3 mod 5: rows 1, 2, 3
  Archive::AddDayAdCount();
  Archive::AddDayAdCount();
  ui().OpenWindow("WatchAdRewardWindow", UILayer::HUD1, false);
  auto* w = dynamic_cast<WatchAdRewardWindow*>(ui().GetWindow("WatchAdRewardWindow"));
  ASSERT_NE(w, nullptr);
  engine::ui::UIList* slots = w->uis.itemList;
  ASSERT_EQ(slots->numChildren(), 3);
  EXPECT_EQ(ChildText(slots->GetChildAt(0), "descTxt"), "Videos watched today: 2/2");
  EXPECT_EQ(ChildText(slots->GetChildAt(2), "descTxt"), "Videos watched today: 2/4");
  EXPECT_EQ(Page(slots->GetChildAt(0), "get"), "canGet");
  EXPECT_EQ(Page(slots->GetChildAt(1), "get"), "future");

  Click(ChildOf(slots->GetChildAt(0), "getBtn"));
  Click(ChildOf(slots->GetChildAt(0), "getBtn"));
  w->Claim(0);
  w->Claim(1);                          // three videos needed, two watched
  EXPECT_EQ(Archive::GetDiamond(), 5);  // row 2 pays 5 diamonds
  EXPECT_EQ(Archive::GetCoin(), 0);
  EXPECT_TRUE(Archive::IsWatchAdRewardGet(0));
  EXPECT_EQ(Page(slots->GetChildAt(0), "get"), "have");
  EXPECT_EQ(Events("gt_get_coins").back()["method"], "home_videoReward");
}

}  // namespace
}  // namespace game::metatest
