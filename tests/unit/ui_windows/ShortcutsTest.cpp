// The popup and reward shortcuts: draws, grants, analytics, which window shows the rewards, tips
// and self-opening windows.
#include <nlohmann/json.hpp>
#include <set>

#include "WindowsFixture.h"
#include "game/archive/Archive.h"
#include "game/data/TableExtension.h"
#include "game/ui/PopupWindowInfo.h"
#include "game/ui/UIManagerExtension.h"

namespace game::testing {
namespace {

// Each test calls a shortcut, then checks three results: the item counts in the archive, the last
// message a probe window received, and the analytics lines collected while it ran.
class ShortcutsTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    auto& tables = GameDataManager::Instance();
    // Only items 1, 2 and 7 exist. Tests use 98 and 99 as ids that are missing from the item
    // table.
    for (int id : {1, 2, 7}) tables.itemContainer.Add(itemBean{.m_id = id});
    tables.LanguageContainer.Add(LanguageBean{.m_id = 40, .m_chinese = "提示", .m_english = "Tip"});
    Start();
    // The windows the shortcuts open, as probes that keep their messages.
    for (const char* name : {"TipsWindow", "RewardWindow", "OpenBaoXiangWindow"}) Probe(name, name);
    Probe("ItemFlyWindow", "ItemFlyWindow", true, true);
    // Each line of the partner log is parsed as it is reported, so tests can count events without
    // reading the file.
    ObserveAnalytics("partner.jsonl",
                     [this](std::string_view line) { analytics.push_back(nlohmann::json::parse(line)); });
  }
  // Returns a reference into the probe's own list, so use it before that window gets another
  // message or is cleared. Without a window or a message the result is id -1 with an empty
  // payload; it is static so that the reference stays valid after the return.
  const std::pair<int, std::any>& LastMessage(const char* window) {
    ProbeWindow* probe = Window(window);
    EXPECT_NE(probe, nullptr) << window;
    static const std::pair<int, std::any> none{-1, {}};
    if (!probe || probe->messages.empty()) return none;
    return probe->messages.back();
  }
  // `count` is the range the amount is drawn from, low end first; equal ends give a fixed amount.
  static RewardItemBean Row(int itemId, std::vector<int> count) {
    return RewardItemBean{.m_id = 1, .m_itemId = itemId, .m_count = std::move(count)};
  }

  std::vector<nlohmann::json> analytics;
};

TEST_F(ShortcutsTest, CurrenciesFlyAndAnythingElseOpensTheRewardList) {
  engine::ui::UIObject* start = &engine::ui::UIStage::Instance().root();
  // Each pair is item id and amount. Items 2 and 1 are both currencies, so they take the flying
  // icons and the list window stays closed.
  UIManagerExtension::ShowRewards(ui(), std::vector<RewardItem>{{2, 100}, {1, 5}}, start, "end_level");
  EXPECT_EQ(Archive::GetItemCount(2), 100);
  EXPECT_EQ(Archive::GetItemCount(1), 5);
  const auto& fly = LastMessage("ItemFlyWindow");
  EXPECT_EQ(fly.first, UIManagerExtension::kItemFlyMsgFly);
  // The pointer form of any_cast gives null on a type mismatch, so the assertion can stop the test
  // before the payload is read.
  const auto* payload = std::any_cast<UIManagerExtension::ItemFlyPayload>(&fly.second);
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->first.Get(), start);
  EXPECT_EQ(payload->second.size(), 2u);
  EXPECT_EQ(ui().GetWinLayer("ItemFlyWindow"), UILayer::Notice);
  EXPECT_FALSE(ui().IsWindowOpen("RewardWindow"));

  // A shard among the coins: everything granted, the list window shows it.
  UIManagerExtension::ShowRewards(ui(), std::vector<RewardItem>{{2, 10}, {7, 3}, {99, 4}}, start, "");
  // 100 from the first call plus 10. The single item 7 in the list is enough to send all of it to
  // the reward window.
  EXPECT_EQ(Archive::GetItemCount(2), 110);
  EXPECT_EQ(Archive::GetItemCount(7), 3);
  EXPECT_EQ(Archive::GetItemCount(99), 0);  // not in the item table
  const auto& list = LastMessage("RewardWindow");
  EXPECT_EQ(list.first, UIManagerExtension::kRewardMsgShow);
  ASSERT_NE(std::any_cast<std::vector<RewardItem>>(&list.second), nullptr);
  // Item 99 was not granted, yet it is still shown: this form passes the list on unfiltered,
  // unlike the one that takes table rows.
  EXPECT_EQ(std::any_cast<std::vector<RewardItem>>(list.second).size(), 3u);  // the whole list
  EXPECT_EQ(ui().GetWinLayer("RewardWindow"), UILayer::HUD3);

  // Nothing granted still opens the flying icons, with nothing to fly.
  if (ProbeWindow* fly = Window("ItemFlyWindow")) fly->messages.clear();
  // The earlier messages were cleared first, otherwise the one from the first call would satisfy
  // this check.
  UIManagerExtension::ShowRewards(ui(), std::vector<RewardItem>{}, nullptr, "x");
  EXPECT_EQ(LastMessage("ItemFlyWindow").first, UIManagerExtension::kItemFlyMsgFly);
}

TEST_F(ShortcutsTest, AReasonLogsEachGrantAndNoReasonLogsNothing) {
  // A direct change of the archive, which logs nothing, gives item 2 a starting balance of 50.
  Archive::AddItemCount(2, 50);
  UIManagerExtension::ShowRewards(ui(), RewardItem{2, 30}, nullptr);
  // Has a reason but grants nothing, as item 99 does not exist; the call before it grants but has
  // no reason. An event needs both.
  UIManagerExtension::ShowRewards(ui(), std::vector<RewardItem>{{99, 1}}, nullptr, "shop");
  EXPECT_TRUE(analytics.empty());
  UIManagerExtension::ShowRewards(ui(), std::vector<RewardItem>{{2, 20}, {7, 2}}, nullptr, "shop");
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[0]["name"], "gt_get_coins");
  // The parameters are compared as a whole, and numbers are sent as strings. item_left is the
  // balance after the grant: 50 + 30 + 20 = 100.
  EXPECT_EQ(analytics[0]["params"], (nlohmann::json{{"map_level", "1"},
                                                    {"item_id", "2"},
                                                    {"item_num", "20"},
                                                    {"item_left", "100"},
                                                    {"method", "shop"}}));
  // One event per granted item, in the order of the list.
  EXPECT_EQ(analytics[1]["params"]["item_id"], "7");
}

TEST_F(ShortcutsTest, RowCountsAreDrawnFromTheirRange) {
  std::set<int> seen;
  // The draw is random. With ten equally likely amounts, 200 draws miss the lowest or the highest
  // with a chance of about 1.4 in a billion, so both ends can be asserted.
  for (int i = 0; i < 200; ++i) {
    const int before = Archive::GetItemCount(7);
    UIManagerExtension::ShowRewards(ui(), std::vector<RewardItemBean>{Row(7, {10, 20})}, nullptr, "");
    seen.insert(Archive::GetItemCount(7) - before);
  }
  EXPECT_EQ(*seen.begin(), 10);
  // The upper end is excluded: {10, 20} gives 10 to 19. The set is sorted, so its first and last
  // elements are the extremes.
  EXPECT_EQ(*seen.rbegin(), 19);
  const int before = Archive::GetItemCount(7);
  // Equal ends give exactly that amount, although the upper end is otherwise excluded.
  UIManagerExtension::ShowRewards(ui(), std::vector<RewardItemBean>{Row(7, {5, 5}), Row(98, {1, 2})}, nullptr,
                                  "");
  EXPECT_EQ(Archive::GetItemCount(7) - before, 5);
  EXPECT_EQ(std::any_cast<std::vector<RewardItem>>(LastMessage("RewardWindow").second),
            (std::vector<RewardItem>{{7, 5}}));  // the row without an item is dropped

  // The one-row form does not look at the item table.
  if (ProbeWindow* fly = Window("ItemFlyWindow")) fly->messages.clear();
  // Item 98 has no table entry and is still shown, with its drawn amount of 3, where the list form
  // above dropped it.
  UIManagerExtension::ShowRewards(ui(), Row(98, {3, 3}), nullptr);
  EXPECT_EQ(std::any_cast<UIManagerExtension::ItemFlyPayload>(LastMessage("ItemFlyWindow").second).second,
            (std::vector<RewardItem>{{98, 3}}));
}

TEST_F(ShortcutsTest, ChestFormGrantsAndOpensTheChestWindow) {
  int again = 0;
  // Item 2 is a currency, but this form goes to the chest window instead of the flying icons.
  UIManagerExtension::ShowRewardsUseBaoXiang(ui(), std::vector<RewardItemBean>{Row(2, {7, 7})}, "chest",
                                             [&again] { ++again; });
  EXPECT_EQ(Archive::GetItemCount(2), 7);
  // The reason "chest" makes the grant log its event here too.
  EXPECT_EQ(analytics.size(), 1u);
  const auto& chest = LastMessage("OpenBaoXiangWindow");
  EXPECT_EQ(chest.first, UIManagerExtension::kBaoXiangMsgShow);
  const auto payload = std::any_cast<UIManagerExtension::BaoXiangPayload>(chest.second);
  EXPECT_EQ(payload.first, (std::vector<RewardItem>{{2, 7}}));
  // The callback travels in the message for the window to call. A count of 1 after this one call
  // shows that the shortcut did not run it itself.
  payload.second();
  EXPECT_EQ(again, 1);
  EXPECT_EQ(ui().GetWinLayer("OpenBaoXiangWindow"), UILayer::HUD3);
}

TEST_F(ShortcutsTest, TipShowsTheLanguageText) {
  ui().curLanguage = "english";
  UIManagerExtension::ShowTip(ui(), 40);
  const auto& tip = LastMessage("TipsWindow");
  EXPECT_EQ(tip.first, UIManagerExtension::kTipsMsgShow);
  // The message carries the finished text in the current language, not the id.
  EXPECT_EQ(std::any_cast<std::string>(tip.second), "Tip");
  EXPECT_EQ(ui().GetWinLayer("TipsWindow"), UILayer::Notice);
  // No package is named: the item is found in "Main", and an unknown one gives an empty url.
  EXPECT_EQ(UIManagerExtension::GetItemUrl(ui(), "Button17"), "ui://Main/Button17");
  EXPECT_EQ(UIManagerExtension::GetItemUrl(ui(), "NoItem"), "");
}

TEST_F(ShortcutsTest, PopupsGoToTheLiveHomeScreenAndWaitWhileItIsNotLive) {
  // Before the home screen exists (start-up order), requests wait in the manager's queue.
  UIManagerExtension::RegisterPopup(ui(), "SignWindow", 2, 0, {});
  // No home screen is open, so the request is kept and not lost.
  ASSERT_EQ(ui().homePopups.Entries().size(), 1u);

  // What the live home screen receives: message 3 with the request.
  Probe("MainWindow", "MainWindow");
  // From here on the manager has a live home screen, and requests are sent to it as messages.
  ui().OpenWindow("MainWindow", UILayer::MainUI, false);
  UIManagerExtension::RegisterPopup(ui(), "TryOutWindow", 100, 1, 7);
  const auto& msg = LastMessage("MainWindow");
  EXPECT_EQ(msg.first, UIManagerExtension::kMainWindowMsgPopup);
  const auto info = std::any_cast<PopupWindowInfo>(msg.second);
  EXPECT_EQ(info.winName, "TryOutWindow");
  EXPECT_EQ(info.priority, 100);
  EXPECT_EQ(info.msgId, 1);
  EXPECT_EQ(std::any_cast<int>(info.para), 7);
  // Still only the SignWindow request: the second one bypassed the queue, and opening this probe
  // did not empty it.
  EXPECT_EQ(ui().homePopups.Entries().size(), 1u);
}

}  // namespace
}  // namespace game::testing
