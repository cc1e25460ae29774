// The shop's daily boxes and limited offers, and the chest window that shows what they paid.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/screens/meta/OpenBaoXiangWindow.h"
#include "game/screens/meta/ShopPage.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/ui/UIList.h"

namespace game::metatest {
namespace {

class ShopTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    Archive::LogFirstEntryTime();
  }
  ShopPage& OpenShop() {
    MainWindow* w = OpenHome();
    EXPECT_NE(w, nullptr);
    Click("MainWindow/shopBtn");
    return *w->shopPage;
  }
  static engine::ui::UIObject* Box(int index) {
    return Find("MainWindow/ShopPage/dayFreeList/@" + std::to_string(index));
  }
  static engine::ui::UIObject* Offer(int index) {
    return Find("MainWindow/ShopPage/limitTimeList/@" + std::to_string(index));
  }
  OpenBaoXiangWindow* Chest() {
    return dynamic_cast<OpenBaoXiangWindow*>(ui().GetWindow("OpenBaoXiangWindow"));
  }
};

TEST_F(ShopTest, ADailyBoxPaysDistinctRowsOncePerVideoUpToTodaysLimit) {
  OpenShop();
  ASSERT_NE(Box(0), nullptr);
  EXPECT_EQ(ChildText(Box(0), "freeCountTxt"), "Free today: 2/2");
  Click(ChildOf(Box(0), "adBtn"));
  ads->Answer({"success", "success"});
  // Three draws from a pool of two: both rows, once each.
  auto paid = Events("gt_get_coins");
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(Archive::GetCoin(), 100);
  EXPECT_EQ(Archive::GetDiamond(), 5);
  for (const auto& p : paid) EXPECT_EQ(p["method"], "shop_dailyBox");
  EXPECT_EQ(ChildText(Box(0), "freeCountTxt"), "Free today: 1/2");
  ASSERT_NE(Chest(), nullptr);
  EXPECT_EQ(Page(Chest()->uis.root, "state"), "again");  // one more box today

  // "Again" closes the show when a video is ready and asks for the next one.
  Click(Chest()->uis.againBtn);
  EXPECT_EQ(ui().GetWindow("OpenBaoXiangWindow"), nullptr);
  ASSERT_EQ(ads->requests.size(), 2u);
  ads->Answer({"success"});
  EXPECT_EQ(ChildText(Box(0), "freeCountTxt"), "Free today: 0/2");
  EXPECT_TRUE(ChildOf(Box(0), "adBtn")->grayed());
  ASSERT_NE(Chest(), nullptr);
  EXPECT_EQ(Page(Chest()->uis.root, "state"), "continue");  // the last box of the day
  ads->AnswerAt(0, {"success"});                            // a video of earlier that reports once more, late
  EXPECT_EQ(Events("gt_get_coins").size(), 4u);
  EXPECT_EQ(LoggedBalance(2), Archive::GetCoin());
  EXPECT_EQ(LoggedBalance(1), Archive::GetDiamond());
}

TEST_F(ShopTest, ALimitedOfferPaysOnItsLastVideoAndExpiresWithItsTime) {
  OpenShop();
  engine::ui::UIObject* offer = Offer(0);
  ASSERT_NE(offer, nullptr);
  auto* button = dynamic_cast<engine::ui::UIButton*>(ChildOf(offer, "adBtn"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->title(), "0/3");
  EXPECT_EQ(ChildText(offer, "timeTxt"), "1d 0h left");
  for (int video = 1; video <= 3; ++video) {
    Click(button);
    ads->Answer({"success", "success"});
    EXPECT_EQ(Archive::GetLimitTimeRewardAdCount(1), video);
    EXPECT_EQ(Archive::GetCoin(), video == 3 ? 100 : 0) << video;
  }
  EXPECT_EQ(button->title(), "3/3");
  EXPECT_TRUE(button->grayed());
  EXPECT_EQ(Events("gt_get_coins")[0]["method"], "shop_limitTimeReward");
  ads->Answer({"success"});
  EXPECT_EQ(Archive::GetCoin(), 100);

  // The time left, by the minute after the first launch.
  struct Case {
    std::chrono::minutes after;
    const char* text;
  };
  for (const Case c : {Case{1min, "0d 23h left"}, Case{1380min, "0d 1h left"}, Case{1381min, "0d 0h left"}}) {
    ArchiveClock::SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 5 / 1} + 10h + c.after);
    home()->shopPage->RefreshLimitTimeRewardLastTime();
    EXPECT_EQ(ChildText(offer, "timeTxt"), c.text) << c.after.count();
  }
}

TEST_F(ShopTest, ShowingTheShopLogsBothVideoButtons) {
  OpenShop();
  const auto shown = Events("ad_button_show");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]["ad_position"], "ShopFree");
  EXPECT_EQ(shown[1]["ad_position"], "ShopDiscount");
}

TEST_F(ShopTest, TheChestShowsItsRewardsAfterItOpensAndClosingEarlyStopsTheShow) {
  const std::vector<RewardItem> rewards{{2, 100}, {1, 5}, {1102, 3}};
  ui().OpenWindowWithMsg("OpenBaoXiangWindow", UILayer::HUD3, 1,
                         std::any(UIManagerExtension::BaoXiangPayload(rewards, nullptr)));
  OpenBaoXiangWindow* w = Chest();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Page(w->uis.root, "state"), "continue");
  Seconds(1.7f);
  EXPECT_EQ(w->uis.itemList->numChildren(), 0);
  const int before = w->contentPane()->numChildren();
  Seconds(0.1f);
  EXPECT_EQ(w->uis.itemList->numChildren(), 3);
  Seconds(0.6f);  // the first reward is flying and the second on its way
  EXPECT_EQ(w->contentPane()->numChildren(), before + 2);
  Click(w->uis.okBtn);
  Seconds(2);
  EXPECT_EQ(ui().GetWindow("OpenBaoXiangWindow"), nullptr);
  EXPECT_EQ(Archive::GetCoin(), 0);  // it only shows: the grant happened before it opened
}

}  // namespace
}  // namespace game::metatest
