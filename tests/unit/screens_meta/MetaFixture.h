/*
 * Gives a test the real home screen and windows on top of tables written in code, a pinned clock,
 * ads that answer on command and a captured analytics log. SetUp prepares the session, clock and
 * log, then loads the tables, and after that sets up the owned car, the scene, the ads and the
 * window manager, with the UI package last. A test then opens the home screen, presses buttons by
 * path and reads controllers, texts and visibility back through small helpers. Analytics lines are
 * parsed into one list as they arrive, and the event and balance helpers work from that list.
 * Expectations in the tests depend on the numbers in these rows, so a changed row can change
 * results far from here.
 */
#pragma once
// The home screen and its windows on the game's real "Main" package, with small in-memory tables:
//
// - garage order 101, 102, 103, 104; car 101 is owned. Every car has four level rows (cost 0, 150,
//   the big service at level 2 with a 30-minute wait, 400) and three improve rows (10 shards, 20,
//   then the last row); modules 201 (three levels, 50 and 80 coins) and 202 (one level).
//   Car 102: three videos or boxes; 10 shards merge it; try-outs 3 for reward 3001.
//   Car 103: 300 diamonds or five videos. Car 104: no unlock way.
// - items 1 diamonds, 2 coins, 1101-1104 shards (1101 and 1102 in the storage); reward rows 2001
//   (100 coins), 2002 (10..19 coins), 1001 (5 diamonds), 3001 (3 shards of 102), 9999 (a missing item).
// - themes 1 (levels 1-3, level 2 a diamond level) and 2 (levels 4-5); rank tiers 1-4 in big ranks
//   1, 1, 2, 2; tuning rows as the game's: sign-in after 2 levels, rank button 3, video rewards 4,
//   chest 5, chest cooldown 4 h, 1 h per video, 2 chest rewards from [2001, 1001, 3001].
//
// The battle scene is a stand-in that counts its entries; the garage is the real one. The archive's
// clock is pinned (2026-05-01 10:00 UTC, offset 0) and tests move it.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/app/GameComponents.h"
#include "game/app/WindowManagerSetup.h"
#include "game/archive/Archive.h"
#include "game/archive/ArchiveClock.h"
#include "game/core/LogicSceneBase.h"
#include "game/core/LogicSceneManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableWriter.h"
#include "game/screens/meta/MainWindow.h"
#include "game/services/AdSdkManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComponent.h"
#include "support/ScriptedAds.h"
#include "support/TestSession.h"

namespace game::metatest {

using namespace std::chrono_literals;
using testsupport::ScriptedAds;

// Other ids are computed from these: car 102 has shard item 1102, name text 10102 and shard name
// text 31102. The shard items are built by a loop over 101 to 104, so a car outside that range
// would have none.
inline constexpr int kOwnedCar = 101;
inline constexpr int kVideoCar = 102;
inline constexpr int kDiamondCar = 103;
inline constexpr int kLockedCar = 104;

// Counts what the home screen's page switches do to the battle scene.
class StandInBattle : public LogicSceneBase {
 public:
  // Static because the scene is registered by type and the tests hold no pointer to it. The values
  // outlive a test, so SetUp has to zero them.
  static inline int shows = 0, hides = 0;
  void Init() override { ExitDestory = false; }
  void Show() override { ++shows; }
  void Hide() override { ++hides; }
};

class MetaTest : public testsession::SessionTest {
 protected:
  MetaTest() : SessionTest({.name = "screens-meta", .seed = 5}) {}

  // The order matters: the base session comes first, the tables before anything that reads a car,
  // and the scene, ads and window manager before a test can open a window.
  void SetUp() override {
    SessionTest::SetUp();
    // Set before LoadPackage at the end of SetUp, which needs the content directory to find
    // "Main".
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    RegisterAllComponents();
    ArchiveClock::SetUtcOffset(0h);
    // With a zero offset the day turns at midnight UTC. Starting at 10:00 leaves 14 hours, so a
    // short advance in a test does not slip into the next day.
    ArchiveClock::SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 5 / 1} + 10h);
    // Installed before the tables and the archive are touched, so events logged during the rest of
    // SetUp are kept too. Each line must be a complete JSON object; parse throws on anything else.
    ObserveAnalytics("partner.jsonl", [this](std::string_view line) {
      events.push_back(nlohmann::ordered_json::parse(line));
    });
    BuildTables();
    // Called for its effect on the archive, not for its result: this is the step that gives the
    // player car 101. It follows BuildTables because the car's rows are not loaded before that.
    Archive::GetCar(kOwnedCar);
    StandInBattle::shows = StandInBattle::hides = 0;
    LogicSceneManager::RegisterScene<StandInBattle>("MainScene");
    ads = engine::GameObject::Create("Ads")->AddComponent<ScriptedAds>();
    // Makes the game's ad requests arrive at the scripted component, where a test can count them
    // and choose the answers.
    AdSdkManager::SetInstance(ads);
    InitWindowManager();
    ui().LoadPackage("Main");
  }

  void TearDown() override {
    // Scenes go first, while the session that the base class takes down is still there.
    LogicSceneManager::Singleton().DestroyAllScene();
    // The clock is shared by the whole process; without the reset the pinned time would carry over
    // into later tests.
    ArchiveClock::Reset();
    SessionTest::TearDown();
  }

  // Collects the rows in a builder and hands them to the data manager in one step at the end, so a
  // row added after LoadInto would not be seen. Fields that are not named keep the default of
  // their bean.
  static void BuildTables() {
    TableImageBuilder b;
    // Tuning.
    b.Add(AnythingBean{.m_id = 2, .m_intValue = 1});
    b.Add(AnythingBean{.m_id = 7, .m_intArray = {kOwnedCar, kVideoCar, kDiamondCar, kLockedCar}});
    // Text ids of the big ranks' names in order: 50001 is Bronze for big rank 1 and 50002 is
    // Silver for big rank 2.
    b.Add(AnythingBean{.m_id = 10, .m_intArray = {50001, 50002}});
    b.Add(AnythingBean{.m_id = 11, .m_intValue = 1});
    b.Add(AnythingBean{.m_id = 16, .m_intValue = 3});
    b.Add(AnythingBean{.m_id = 17, .m_intValue = 2});
    b.Add(AnythingBean{.m_id = 18, .m_intValue = 3});
    b.Add(AnythingBean{.m_id = 19, .m_intValue = 4});
    b.Add(AnythingBean{.m_id = 20, .m_intValue = 5});
    // The chest's cooldown in hours. The home chest test raises this row in the loaded table, and
    // the next SetUp loads it afresh.
    b.Add(AnythingBean{.m_id = 21, .m_intValue = 4});
    b.Add(AnythingBean{.m_id = 22, .m_intValue = 1});
    // The number is how many rewards one chest pays and the array is the pool they are drawn from.
    // Keep the three rows on different items, because a test tells the two draws apart by item id.
    b.Add(AnythingBean{.m_id = 23, .m_intValue = 2, .m_intArray = {2001, 1001, 3001}});
    // Themes and levels.
    b.Add(ThemeAllBean{.m_id = 1, .m_androidInland = {1, 2}});
    b.Add(ThemeBean{.m_id = 1, .m_icon = "icon_theme_city", .m_levels = {1, 2, 3}});
    b.Add(ThemeBean{.m_id = 2, .m_icon = "icon_theme_desert", .m_levels = {4, 5}});
    for (int id = 1; id <= 5; ++id)
      b.Add(LevelBean{.m_id = id, .m_type = id == 2 ? LevelType::Diamond : LevelType::Normal});
    // Items and rewards.
    b.Add(itemBean{.m_id = 1,
                   .m_nameId = 30001,
                   .m_icon = "icon_diamond",
                   .m_bgIcon = "frame_epic",
                   .m_quality = "quality_epic"});
    b.Add(itemBean{.m_id = 2,
                   .m_nameId = 30002,
                   .m_icon = "icon_coin",
                   .m_bgIcon = "frame_common",
                   .m_quality = "quality_common"});
    for (int car = 101; car <= 104; ++car)
      b.Add(itemBean{.m_id = car + 1000,
                     .m_nameId = 30000 + car + 1000,
                     .m_icon = "icon_shard_scrapper",
                     .m_bgIcon = "frame_rare",
                     .m_packIcon = "icon_shard_scrapper",
                     .m_packBgIcon = "pack_frame_rare",
                     .m_quality = "quality_rare",
                     .m_typeLangId = 39002,
                     .m_showInBackage = car <= 102});
    b.Add(RewardItemBean{.m_id = 2001, .m_itemId = 2, .m_count = {100, 100}});
    // With different bounds the upper one is left out, so this row pays 10 to 19. Equal bounds, as
    // in the rows around it, pay exactly that number.
    b.Add(RewardItemBean{.m_id = 2002, .m_itemId = 2, .m_count = {10, 20}});
    b.Add(RewardItemBean{.m_id = 1001, .m_itemId = 1, .m_count = {5, 5}});
    b.Add(RewardItemBean{.m_id = 3001, .m_itemId = 1102, .m_count = {3, 3}});
    // Item 77 has no row of its own, which gives tests a reward whose item cannot be found.
    b.Add(RewardItemBean{.m_id = 9999, .m_itemId = 77, .m_count = {1, 1}});
    // Cars.
    for (int level = 0; level < 4; ++level) {
      // Rows 10100 to 10103 stand for levels 0 to 3, with health rising by 10 each time: 100, 110,
      // 120, 130.
      CarAttributeBean row{.m_id = 10100 + level,
                           .m_HP = 100 + 10 * level,
                           .m_KnockDamage = 10,
                           .m_romoteDamage = 5,
                           .m_maxMotorTorque = 3000,
                           .m_maxRPM = 500};
      // Indexed by the level the service leads to: going from level 0 to 1 costs 150. Level 2
      // costs no coins because it is the big service, which takes a wait of 30 minutes instead.
      row.m_upgradeCoinCost = std::vector<int>{0, 150, 0, 400}[static_cast<size_t>(level)];
      row.m_bigBaoYang = level == 2;
      row.m_bigBaoYangAutoTime = level == 2 ? 30 : 0;
      b.Add(row);
    }
    b.Add(CarRemouldBean{.m_id = 10150, .m_needLevel = 2, .m_remouldCostNum = 10});
    b.Add(CarRemouldBean{.m_id = 10151, .m_hp = 20, .m_speed = 10, .m_needLevel = 5, .m_remouldCostNum = 20});
    // The last improvement has no cost and no required level, since no row follows it.
    b.Add(CarRemouldBean{.m_id = 10152, .m_hp = 40, .m_speed = 20});
    b.Add(WeaponBean{.m_id = 201,
                     .m_type = WeaponType::Ranged,
                     .m_icon = "icon_weapon_mg",
                     .m_qualityIcon = "frame_common",
                     .m_description = 20201,
                     .m_levelIds = {20100, 20101, 20102}});
    // A single level row means there is nothing to upgrade to, so this module is at its maximum
    // from the start.
    b.Add(WeaponBean{.m_id = 202,
                     .m_type = WeaponType::Defence,
                     .m_icon = "icon_weapon_shield",
                     .m_qualityIcon = "frame_rare",
                     .m_description = 20202,
                     .m_levelIds = {20200}});
    // The price belongs to the step out of a row: 50 coins lead to the second level and 80 to the
    // third. The second step also asks for improvement level 1, and the last row has no price.
    b.Add(WeaponLevelBean{.m_id = 20100, .m_effectValue = 10, .m_upgradeCoin = 50, .m_showScale = 1});
    b.Add(WeaponLevelBean{.m_id = 20101,
                          .m_effectValue = 12.5f,
                          .m_upgradeCoin = 80,
                          .m_needGaiLiangLevel = 1,
                          .m_showScale = 1});
    b.Add(WeaponLevelBean{.m_id = 20102, .m_effectValue = 15, .m_showScale = 1});
    b.Add(WeaponLevelBean{.m_id = 20200, .m_effectValue = 30, .m_showScale = 1});
    // Adds one car. All four share the same level, module and improvement rows, so they differ
    // just in quality, ways to unlock and shards needed; a change to a shared row affects all of
    // them.
    auto car = [&](int id, const char* quality, CarUnlockWay w1, int v1, CarUnlockWay w2, int v2,
                   int shards) {
      CarBean c{.m_id = id, .m_icon = "icon_car_scrapper", .m_name = 10000 + id, .m_quality = quality};
      c.m_maxSpeed = 700;
      c.m_maxAcceleration = 3600;
      c.m_maxHp = 300;
      c.m_maxKnockDamage = 20;
      c.m_maxRomoteDamage = 40;
      c.m_prefabPath = "Entities/Car/Scrapper";
      c.m_attribute = {10100, 10101, 10102, 10103};
      c.m_weaponIds = {201, 202};
      c.m_gailiangIds = {10150, 10151, 10152};
      c.m_suiPianId = id + 1000;
      c.m_unlockSuiPianCount = shards;
      c.m_unlockWay1 = w1;
      c.m_way1Value = v1;
      c.m_unlockWay2 = w2;
      c.m_way2Value = v2;
      c.m_trialNum = 3;
      c.m_trialReward = 3001;
      b.Add(c);
    };
    car(kOwnedCar, "quality_common", CarUnlockWay::None, 0, CarUnlockWay::None, 0, 20);
    // Three videos or a chest unlock this car. The chest way carries no count of its own, and 10
    // shards are the other road to it.
    car(kVideoCar, "quality_rare", CarUnlockWay::WatchAd, 3, CarUnlockWay::OpenChest, 0, 10);
    car(kDiamondCar, "quality_epic", CarUnlockWay::Diamond, 300, CarUnlockWay::WatchAd, 5, 30);
    car(kLockedCar, "quality_legendary", CarUnlockWay::None, 0, CarUnlockWay::None, 0, 40);
    // Rank tiers.
    b.Add(rankBean{.m_id = 1, .m_bigRank = 1, .m_toNextNeedStar = 3});
    b.Add(rankBean{.m_id = 2, .m_bigRank = 1, .m_rewardIds = {2001}, .m_toNextNeedStar = 4});
    b.Add(rankBean{.m_id = 3, .m_bigRank = 2, .m_rewardIds = {1001, 3001}, .m_toNextNeedStar = 10});
    b.Add(rankBean{.m_id = 4, .m_bigRank = 2, .m_rewardIds = {2002}, .m_toNextNeedStar = 10});
    // Daily tables.
    for (int id = 1; id <= 14; ++id) b.Add(signinBean{.m_id = id, .m_rewardIds = {id == 7 ? 1001 : 2001}});
    // Slot n needs n videos. Odd slots pay 100 coins and even ones 5 diamonds, so neighbouring
    // slots can be told apart by what they pay.
    for (int id = 1; id <= 5; ++id)
      b.Add(watchAdRewardBean{.m_id = id, .m_adCount = id, .m_rewardIds = {id % 2 ? 2001 : 1001}});
    // Asks for three rewards from a pool of two, which covers a count larger than the pool.
    b.Add(dayFreeBean{.m_id = 1,
                      .m_bgIcon = "shop_box_bg_1",
                      .m_Icon = "shop_box_coin",
                      .m_name = 40010,
                      .m_descId = 40011,
                      .m_rewardPoolIds = {2001, 1001},
                      .m_randomCount = 3,
                      .m_dayLimitCount = 2});
    b.Add(dayFreeBean{.m_id = 2,
                      .m_bgIcon = "shop_box_bg_2",
                      .m_Icon = "shop_box_shard",
                      .m_name = 40020,
                      .m_descId = 40021,
                      .m_rewardPoolIds = {2001, 1001, 3001},
                      .m_randomCount = 1,
                      .m_dayLimitCount = 5});
    b.Add(limitTimeRewardBean{.m_id = 1,
                              .m_bgIcon = "shop_offer_bg",
                              .m_icon = "shop_offer_starter",
                              .m_name = 40110,
                              .m_desc = 40111,
                              .m_rewardIds = {2001, 1001},
                              .m_needAdCount = 3,
                              .m_limitTime = 1440});
    // Texts the tests read back.
    auto text = [&](int id, const char* english) {
      // The same English goes into all three language fields, so expected texts hold whichever of
      // them the game picks.
      b.Add(LanguageBean{.m_id = id, .m_chinese = english, .m_chinese_tw = english, .m_english = english});
    };
    text(208, "Open Chest");
    text(302, "Version {0}");
    text(305, "Change");
    text(308, "Music volume");
    text(309, "Sound volume");
    // The placeholder takes the hours that one video cuts, giving "Video: -1h" on the chest.
    text(209, "Video: -{0}h");
    text(50001, "Bronze");
    text(50002, "Silver");
    text(601, "Lv.{0}");
    for (int id = 603; id <= 607; ++id) text(id, "{0} + {1}");
    text(608, "Needs car Lv.{0}");
    text(609, "Fully improved");
    text(618, "Upgrade");
    text(620, "MAX");
    text(626, "{0} (+{1})");
    text(627, "Power {0}/{1}");
    text(701, "Free today: {0}/{1}");
    text(704, "{0}d {1}h left");
    text(1104, "Free");
    text(1200, "Not enough shards");
    text(1201, "Not enough coins");
    text(1202, "Not enough coins for this upgrade");
    text(1203, "Not enough diamonds");
    text(1401, "Try {0}");
    text(1402, "Try it {0} times to win {1}");
    text(1602, "Day {0}");
    text(1702, "You were away for {0} minutes");
    text(1803, "Videos watched today: {0}/{1}");
    text(1805, "Claim");
    // Car 102 alone gets a name and a shard name here; a test that reads those of another car
    // needs its rows added first.
    text(10102, "Hornet");
    text(31102, "Hornet shards");
    text(20201, "Machine gun Lv.{0}");
    b.LoadInto(GameDataManager::Instance());
  }

  // Runs two frames so the window can settle before a test looks at it. The result is null if the
  // window did not open or is of another type, so callers check it before use.
  MainWindow* OpenHome() {
    auto* w = dynamic_cast<MainWindow*>(ui().OpenWindow("MainWindow", UILayer::MainUI, true));
    Frames(2);
    return w;
  }
  MainWindow* home() const { return dynamic_cast<MainWindow*>(ui().GetWindow("MainWindow")); }

  // Passes levels without playing them.
  static void PassLevels(int n) {
    // Raises the count of passed levels one by one. The current level is a separate value that a
    // test sets with SetLevelIndex.
    for (int i = 0; i < n; ++i) Archive::AddPassLevelCount();
  }
  // Moves the archive's clock but runs no frames, so a countdown on screen needs Frames afterwards
  // to catch up.
  static void AdvanceClock(std::chrono::seconds by) { ArchiveClock::Advance(by); }

  // Events of that name (their parameters), in order.
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    // Returns copies, so a result stays valid while later events extend the list. An event without
    // parameters gives an empty object rather than being left out, which keeps the count right.
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : events)
      if (e["name"] == name) out.push_back(e.value("params", nlohmann::ordered_json::object()));
    return out;
  }
  // The balance an item should have from the logged grants and spends alone.
  long long LoggedBalance(int itemId) const {
    // Starts from zero and adds grants, then subtracts spends: 100 granted and 50 spent give 50.
    // Both event names serve diamonds and shards as well as coins, so the item id decides what
    // counts. Ids and amounts are logged as strings and have to be converted; events without an
    // item id are skipped before the amount is read.
    long long total = 0;
    for (const auto& e : events) {
      const auto p = e.value("params", nlohmann::ordered_json::object());
      if (!p.contains("item_id") || std::stoi(p["item_id"].get<std::string>()) != itemId) continue;
      const long long n = std::stoll(p["item_num"].get<std::string>());
      if (e["name"] == "gt_get_coins") total += n;
      if (e["name"] == "gt_cost_coins") total -= n;
    }
    return total;
  }

  static engine::ui::UIObject* Find(std::string_view path) { return ui().GetWindowChildByPath(path); }
  // A failed ASSERT leaves just this function and the calling test runs on, so what follows a
  // missed click may fail too. A null object ends up here as well, since dynamic_cast passes null
  // through.
  static void Click(engine::ui::UIObject* o) {
    auto* button = dynamic_cast<engine::ui::UIButton*>(o);
    ASSERT_NE(button, nullptr) << "not a button";
    button->FireClick();
  }
  // The trace adds the path to the failure message, which the other overload cannot know.
  static void Click(std::string_view path) {
    SCOPED_TRACE(std::string(path));
    Click(Find(path));
  }
  static std::string Page(engine::ui::UIObject* o, std::string_view controller) {
    auto* c = dynamic_cast<engine::ui::UIComponent*>(o);
    engine::ui::UIController* ctrl = c ? c->GetController(controller) : nullptr;
    return ctrl ? ctrl->selectedPage() : "<none>";
  }
  static engine::ui::UIObject* ChildOf(engine::ui::UIObject* o, std::string_view child) {
    auto* c = dynamic_cast<engine::ui::UIComponent*>(o);
    return c ? c->GetChild(child) : nullptr;
  }
  static std::string ChildText(engine::ui::UIObject* o, std::string_view child) {
    auto* c = dynamic_cast<engine::ui::UIComponent*>(o);
    engine::ui::UIObject* t = c ? c->GetChild(child) : nullptr;
    return t ? t->text() : "<none>";
  }
  // A missing child counts as hidden, so a check for false also passes when the name is misspelt.
  // Pair it with a check for true on the same name; the case matters, as the buttons use both
  // "redPot" and "RedPot".
  static bool ChildVisible(engine::ui::UIObject* o, std::string_view child) {
    auto* c = dynamic_cast<engine::ui::UIComponent*>(o);
    engine::ui::UIObject* t = c ? c->GetChild(child) : nullptr;
    return t && t->visible();
  }

  // Whole analytics lines in the order they were logged, filled by the observer from SetUp.
  std::vector<nlohmann::ordered_json> events;
  // Points to the component on the "Ads" game object that SetUp creates; the fixture does not
  // delete it.
  ScriptedAds* ads = nullptr;
};

}  // namespace game::metatest
