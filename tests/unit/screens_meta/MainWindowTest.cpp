// The home screen: balances, pages and the logic scenes behind them, the pop-up queue, the battle
// page's rank button, level dots and home chest, and the red dots.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/screens/meta/MainBattlePage.h"
#include "game/screens/meta/RedPointDataFilter.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIList.h"

namespace game::metatest {
namespace {

// Adds nothing to MetaTest. The tests open the home screen themselves rather than in a shared
// SetUp, because some of them must first change the archive or queue a pop-up, so that the
// window's first fill can be checked.
class MainWindowTest : public MetaTest {};

// Items that lists build from their pools carry their own language texts, not the item's defaults.
TEST_F(MainWindowTest, ListItemsShowTheirOwnLanguageTexts) {
  ASSERT_NE(OpenHome(), nullptr);
  Click("MainWindow/shopBtn");
  ui().OpenWindow("WatchAdRewardWindow", UILayer::HUD1, false);
  // The payload is exactly what GetBean returns. std::any keeps that type, so the window has to
  // cast to the same one.
  ui().OpenWindowWithMsg("CarComponentWindow", UILayer::HUD1, 1,
                         std::any(GameDataManager::Instance().CarContainer.GetBean(kOwnedCar)));
  ui().OpenWindow("SettingWindow", UILayer::HUD1, true);
  // The expected words are language rows 1104, 1805, 618 and 305 from BuildTables; changing a text
  // there means changing it here as well.
  for (const auto& [path, text] : std::vector<std::pair<std::string, std::string>>{
           {"MainWindow/ShopPage/dayFreeList/@0/adBtn", "Free"},
           {"WatchAdRewardWindow/itemList/@0/getBtn", "Claim"},
           {"CarComponentWindow/itemList/@0/upgradeBtn", "Upgrade"},
           {"SettingWindow/controlList/@0/changeBtn", "Change"}}) {
    auto* button = dynamic_cast<engine::ui::UIButton*>(Find(path));
    ASSERT_NE(button, nullptr) << path;
    EXPECT_EQ(button->title(), text) << path;
  }
}

TEST_F(MainWindowTest, OpensOnTheBattlePageAndFollowsTheBalances) {
  // Added before the window exists, so "120" checks the first fill. The changes further down come
  // while it is open and check that it follows them: 120 - 20 = 100.
  Archive::AddCoin(120);
  MainWindow* w = OpenHome();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->uis.valid());
  EXPECT_EQ(w->SelectedPage(), "battle");
  EXPECT_EQ(w->uis.coinBtn->title(), "120");
  EXPECT_EQ(w->uis.diamondBtn->title(), "0");
  Archive::AddDiamond(7);
  Archive::SubCoin(20);
  EXPECT_EQ(w->uis.coinBtn->title(), "100");
  EXPECT_EQ(w->uis.diamondBtn->title(), "7");
  Click("MainWindow/setBtn");
  EXPECT_TRUE(ui().IsWindowOpen("SettingWindow"));
  EXPECT_EQ(ui().GetWinLayer("SettingWindow"), UILayer::HUD1);
}

TEST_F(MainWindowTest, TabsSwitchPagesAndScenesAndTheBackKeyReturnsToBattle) {
  MainWindow* w = OpenHome();
  ASSERT_NE(w, nullptr);
  LogicSceneManager& scenes = LogicSceneManager::Singleton();
  std::vector<std::string> pageEvents;
  // The handler writes to a local vector by reference, so it has to be removed before the test
  // returns; the same object is kept for AddListener and RemoveListener.
  const EventAction onPage(HandlerId::Tagged(this, 1), [&](int, const std::any& p) {
    pageEvents.push_back(std::any_cast<std::string>(p));
  });
  // Registered after the home screen has opened, so the list holds just the switches made from
  // here on.
  EventDispatcher::Singleton().AddListener(EventID::MainWindowPageChange, onPage);

  Click("MainWindow/carBtn");
  EXPECT_EQ(w->SelectedPage(), "car");
  ASSERT_NE(scenes.GetCurScene(), nullptr);
  EXPECT_EQ(scenes.GetCurScene()->sceneName, "CarsScene");
  EXPECT_FALSE(engine::RenderSettings::fog());  // the garage stage is lit for close-ups
  EXPECT_TRUE(w->uis.CarsPage.root->visible());
  EXPECT_FALSE(w->uis.BattlePage.root->visible());

  Click("MainWindow/shopBtn");
  EXPECT_EQ(scenes.GetCurScene()->sceneName, "ShopScene");
  EXPECT_TRUE(engine::RenderSettings::fog());

  w->OnSystemBackKey();
  EXPECT_EQ(w->SelectedPage(), "battle");
  EXPECT_EQ(scenes.GetCurScene()->sceneName, "MainScene");
  // SetUp zeroed the counter, so this single Show covers opening the home screen and coming back
  // to it together.
  EXPECT_EQ(StandInBattle::shows, 1);
  w->OnSystemBackKey();  // nothing on the battle page
  EXPECT_EQ(w->SelectedPage(), "battle");
  // Two clicks and two back keys give three entries: the second back key, pressed on the battle
  // page already, raises no page event.
  EXPECT_EQ(pageEvents, (std::vector<std::string>{"car", "shop", "battle"}));
  EventDispatcher::Singleton().RemoveListener(EventID::MainWindowPageChange, onPage);

  // Messages 1 and 2 select the shop and the garage.
  ui().SendWindowMessage("MainWindow", MainWindow::kMsgShopPage, {});
  EXPECT_EQ(w->SelectedPage(), "shop");
  ui().SendWindowMessage("MainWindow", MainWindow::kMsgCarPage, {});
  EXPECT_EQ(w->SelectedPage(), "car");

  // The first two entries come from the clicks and the last two from the window messages, which
  // are logged like button presses. The return by the back key leaves no entry. Parameters are
  // logged as strings, hence "1" for the level.
  std::vector<std::string> clicks;
  for (const auto& e : Events("gt_all_button_click")) clicks.push_back(e["button_name"]);
  EXPECT_EQ(clicks, (std::vector<std::string>{"car", "shop", "shop", "car"}));
  EXPECT_EQ(Events("gt_all_button_click")[0]["map_level"], "1");
}

TEST_F(MainWindowTest, PopupsOpenOneAfterAnotherByPriorityOnlyOnTheUncoveredBattlePage) {
  MainWindow* w = OpenHome();
  ASSERT_NE(w, nullptr);
  Click("MainWindow/carBtn");
  // Registered with the highest number first, while the smallest opens first: 100, 2, 0 come out
  // as 0, 2, 100. That way the order of registration can't produce the expected result by chance.
  UIManagerExtension::RegisterPopup(ui(), "TryOutWindow", 100, 1, std::any(kVideoCar));
  UIManagerExtension::RegisterPopup(ui(), "SignWindow", 2, 0, std::any());
  UIManagerExtension::RegisterPopup(ui(), "OfflineRewardWindow", 0, 1, std::any(12));
  UIManagerExtension::RegisterPopup(ui(), "OfflineRewardWindow", 0, 1,
                                    std::any(30));  // merged: later payload
  // Four requests leave three entries, because the second one for the offline window replaces the
  // payload of the first, 12 becoming 30. Finding 30 at the front also shows that priority 0 was
  // sorted ahead of the two registered earlier.
  ASSERT_EQ(w->needPopupWins.Entries().size(), 3u);
  EXPECT_EQ(std::any_cast<int>(w->needPopupWins.Entries().front().para), 30);
  Frames(3);
  EXPECT_EQ(ui().GetTopWindow(), "MainWindow");  // the garage shows: nothing pops up

  Click("MainWindow/battleBtn");
  std::vector<std::string> opened;
  // One window at a time: the frames let the queue open the next pop-up, and closing it uncovers
  // the home screen, which the following round needs.
  for (int round = 0; round < 3; ++round) {
    Frames(3);
    const std::string top = ui().GetTopWindow();
    opened.push_back(top);
    EXPECT_EQ(ui().GetWinLayer(top), UILayer::HUD1);
    ui().CloseWindow(top);
  }
  Frames(3);
  EXPECT_EQ(opened, (std::vector<std::string>{"OfflineRewardWindow", "SignWindow", "TryOutWindow"}));
  EXPECT_EQ(ui().GetTopWindow(), "MainWindow");
  EXPECT_TRUE(w->needPopupWins.Empty());

  // A request for a window that is open already is dropped.
  ui().OpenWindow("SignWindow", UILayer::HUD1, false);
  UIManagerExtension::RegisterPopup(ui(), "SignWindow", 2, 0, std::any());
  EXPECT_TRUE(w->needPopupWins.Empty());
}

TEST_F(MainWindowTest, RequestsMadeBeforeTheHomeScreenWaitForIt) {
  // No MainWindow exists yet to hold the request. It has to be kept until the home screen opens,
  // and it then appears without a click because that screen starts on the battle page.
  UIManagerExtension::RegisterPopup(ui(), "SignWindow", 2, 0, std::any());
  MainWindow* w = OpenHome();
  ASSERT_NE(w, nullptr);
  Frames(3);
  EXPECT_EQ(ui().GetTopWindow(), "SignWindow");
}

TEST_F(MainWindowTest, ButtonsShowByLevelsPassedAndRedDotsFollowTheArchive) {
  MainWindow* w = OpenHome();
  ASSERT_NE(w, nullptr);
  auto& page = w->uis.BattlePage;
  EXPECT_FALSE(page.signBtn->visible());
  EXPECT_FALSE(page.duanweiBtn->visible());
  EXPECT_FALSE(page.watchAdRewardBtn->visible());
  EXPECT_FALSE(ChildVisible(w->uis.carBtn, "redPot"));

  // Four passed levels reach the thresholds of all three buttons: 2 for sign-in, 3 for rank and 4
  // for video rewards.
  PassLevels(4);
  Archive::AddCoin(150);  // exactly the next service of the owned car
  EXPECT_TRUE(page.signBtn->visible());
  EXPECT_TRUE(page.duanweiBtn->visible());
  EXPECT_TRUE(page.watchAdRewardBtn->visible());
  EXPECT_TRUE(ChildVisible(w->uis.carBtn, "redPot"));
  EXPECT_TRUE(ChildVisible(page.signBtn, "RedPot"));
  EXPECT_FALSE(ChildVisible(page.watchAdRewardBtn, "RedPot"));
  Archive::AddDayAdCount();  // today's first slot needs one video
  // Raised by hand so that the dots are worked out again after the count of videos has changed.
  EventDispatcher::Singleton().DispatchEvent(EventID::RedDotDataChange);
  EXPECT_TRUE(ChildVisible(page.watchAdRewardBtn, "RedPot"));
  Archive::SetSign();
  // Leaves 149 coins against a cost of 150, so one coin too few is enough to clear the garage's
  // dot.
  Archive::SubCoin(1);
  EXPECT_FALSE(ChildVisible(page.signBtn, "RedPot"));
  EXPECT_FALSE(ChildVisible(w->uis.carBtn, "redPot"));
}

TEST_F(MainWindowTest, RankButtonShowsTierStarsNameAndTheNextReward) {
  MainWindow* w = OpenHome();
  ASSERT_NE(w, nullptr);
  engine::ui::UIButton* rank = w->uis.BattlePage.duanweiBtn;
  EXPECT_EQ(Page(rank, "starCount"), "0");
  EXPECT_EQ(ChildText(rank, "duanweiLevelTxt"), "1");
  EXPECT_EQ(rank->title(), "Bronze");
  EXPECT_TRUE(ChildVisible(rank, "rewardItem"));  // tier 2 pays 100 coins
  EXPECT_EQ(Page(rank, "haveReward"), "false");

  // Stars are spent on the way up: 5 - 3 leaves 2 in tier 2. Its reward has not been claimed,
  // which turns haveReward on.
  Archive::AddStar(5);  // tier 2 (3 stars) with 2 over
  EXPECT_EQ(ChildText(rank, "duanweiLevelTxt"), "2");
  EXPECT_EQ(Page(rank, "starCount"), "2");
  EXPECT_EQ(Page(rank, "haveReward"), "true");
  // The 2 left over plus 2 make the 4 stars that tier 2 asks for, so tier 3 starts at zero and the
  // name moves on to the second entry, Silver.
  Archive::AddStar(2);  // tier 3, the second big rank
  EXPECT_EQ(rank->title(), "Silver");
  Archive::AddStar(9);
  EXPECT_EQ(Page(rank, "starCount"), "5");  // 9 stars toward tier 4 show as five
  Archive::AddStar(1);                      // the last tier
  EXPECT_EQ(ChildText(rank, "duanweiLevelTxt"), "4");
  // No tier follows, so there is no next reward to show, although the last tier's own row lists
  // one.
  EXPECT_FALSE(ChildVisible(rank, "rewardItem"));
}

TEST_F(MainWindowTest, LevelDotsMarkPassedCurrentAndDiamondLevels) {
  // The index counts from zero, so 1 means level 2. The dots stand for levels 1 to 3 of the first
  // theme: one passed, the current one and one to come. Level 2 is also the diamond level, hence
  // the check for i == 1 below.
  Archive::SetLevelIndex(1);
  MainWindow* w = OpenHome();
  ASSERT_NE(w, nullptr);
  engine::ui::UIList* dots = w->uis.BattlePage.levelBar.barList;
  ASSERT_EQ(dots->numChildren(), 3);
  EXPECT_FLOAT_EQ(dots->width(), 64);
  const char* states[] = {"old", "current", "will"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Page(dots->GetChildAt(i), "levelState"), states[i]);
    EXPECT_EQ(Page(dots->GetChildAt(i), "rewardLevel"), i == 1 ? "yes" : "no");
  }
  EXPECT_EQ(w->uis.BattlePage.levelBar.curSceneIconLoader->url(), "ui://Main/icon_theme_city");
  EXPECT_EQ(w->uis.BattlePage.levelBar.nextSceneIconLoader->url(), "ui://Main/icon_theme_desert");
}

TEST_F(MainWindowTest, HomeChestCountsDownOpensOnceForAVideoAndAVideoCutsTheWait) {
  MainWindow* w = OpenHome();
  ASSERT_NE(w, nullptr);
  engine::ui::UIButton* chest = w->uis.BattlePage.baoxiangBtn;
  Frames(70);
  EXPECT_FALSE(chest->visible());  // fewer than five levels passed
  EXPECT_EQ(ChildText(chest, "timeTxt"), "");

  PassLevels(5);
  Frames(70);
  ASSERT_TRUE(chest->visible());
  EXPECT_EQ(Page(chest, "state"), "canGet");
  EXPECT_EQ(chest->title(), "Open Chest");

  // The chest pays through a video, so the click must produce one ad request and the reward waits
  // for the answer.
  chest->FireClick();
  ASSERT_EQ(ads->requests.size(), 1u);
  ads->Answer({"success", "success", "close"});  // a network that reports twice
  ads->Answer({"success"});                      // and once more, late
  // Which two rewards come out of the pool is drawn, so the check accepts coins, diamonds or
  // shards of car 102.
  EXPECT_EQ(Archive::GetCoin() + Archive::GetDiamond() + Archive::GetItemCount(1102) > 0, true);
  const auto paid = Events("gt_get_coins");
  // The ad reported success three times in all; paying each time would log six grants instead of
  // two. The item ids can be compared because the pool's three rows pay three different items.
  ASSERT_EQ(paid.size(), 2u);  // two different rewards of the pool, once
  EXPECT_NE(paid[0]["item_id"], paid[1]["item_id"]);
  for (const auto& p : paid) EXPECT_EQ(p["method"], "home_box");
  EXPECT_TRUE(ui().IsWindowOpen("OpenBaoXiangWindow"));
  // Seconds still to wait, 14400 for the four hours. The value is exact because the pinned clock
  // does not move while frames run.
  EXPECT_EQ(Archive::GetBaoXiangLastTime(), 4 * 3600);

  AdvanceClock(5s);
  Frames(70);
  EXPECT_EQ(Page(chest, "state"), "coolDown");
  EXPECT_EQ(ChildText(chest, "timeTxt"), "03:59:55");
  EXPECT_EQ(chest->title(), "Video: -1h");
  chest->FireClick();
  // Two reports of success again, yet the wait drops by one hour, from 03:59:55 to 02:59:55, and
  // not by two.
  ads->Answer({"success", "success"});
  EXPECT_EQ(ChildText(chest, "timeTxt"), "02:59:55");
  EXPECT_EQ(Events("gt_get_coins").size(), 2u);  // cutting the wait pays nothing

  // Hours are not capped at a day (with a cooldown that long: a longer wait means a clock set back).
  for (AnythingBean& row : GameDataManager::Instance().AnythingContainer.list)
    if (row.m_id == 21) row.m_intValue = 101;
  // The argument is the wait from now, in seconds: 360000 + 300 + 7. The cooldown row was raised
  // to 101 hours above so that this wait stays below it.
  Archive::SetBaoXiangEndTime(100 * 3600 + 5 * 60 + 7);
  // Called directly, so the text is refreshed without running frames.
  w->battlePage->updateBaoXiangState();
  EXPECT_EQ(ChildText(chest, "timeTxt"), "100:05:07");
}

}  // namespace
}  // namespace game::metatest
