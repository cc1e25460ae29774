/*
 * Checks how Archive's operations land in the preference store, mostly by writing through one side
 * and reading through the other. It covers value types, exact key names, defaults, the limits on
 * counts and the events raised. Each test starts on an empty store with no tables, so a test that
 * depends on a tuning row assigns it first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "ArchiveFixture.h"
#include "game/archive/Archive.h"
#include "platform/core/Log.h"

namespace game::testing {
namespace {

TEST_F(ArchiveTest, GenericAccessFollowsTheStorageRules) {
  EXPECT_TRUE(Archive::Get<bool>("b", true));
  Archive::Set<bool>("b", true);
  EXPECT_EQ(store().GetInt("b", -1), 1);
  Archive::Set<bool>("b", false);
  EXPECT_EQ(store().GetInt("b", -1), 0);
  EXPECT_FALSE(Archive::Get<bool>("b", true));
  store().SetInt("b", 5);
  EXPECT_TRUE(Archive::Get<bool>("b", false));  // any non-zero int

  EXPECT_EQ(Archive::Get<int>("i", 42), 42);
  Archive::Set<int>("i", -3);
  EXPECT_EQ(Archive::Get<int>("i", 42), -3);

  const std::int64_t big = 9007199254740993;  // not representable as a double
  EXPECT_EQ(Archive::Get<std::int64_t>("l", 7), 7);
  Archive::Set<std::int64_t>("l", big);
  // 64-bit values are kept as decimal text, so they lose no digits and do not share the int
  // format.
  EXPECT_EQ(store().GetString("l"), "9007199254740993");
  EXPECT_EQ(Archive::Get<std::int64_t>("l", 7), big);
  // Text with trailing characters is refused as a whole: the result is the default 7, not the
  // leading 12, and the log names the bad text.
  store().SetString("l", "12abc");
  engine::LogCapture cap;
  EXPECT_EQ(Archive::Get<std::int64_t>("l", 7), 7);
  EXPECT_TRUE(cap.Contains("12abc"));

  EXPECT_FLOAT_EQ(Archive::Get<float>("f", 1.5f), 1.5f);
  Archive::Set<float>("f", 0.25f);
  EXPECT_FLOAT_EQ(Archive::Get<float>("f", 1.5f), 0.25f);

  EXPECT_EQ(Archive::Get<std::string>("s", "ignored"), "");  // the default is not used for text
  Archive::Set<std::string>("s", "车");
  EXPECT_EQ(Archive::Get<std::string>("s", ""), "车");

  Archive::Set<double>("d", 2.0);  // not a stored type
  EXPECT_FALSE(store().HasKey("d"));
  // The key "i" holds -3, yet a read as double gives the default, since that type is not looked up
  // at all.
  EXPECT_EQ(Archive::Get<double>("i", 9.0), 9.0);

  Relaunch();  // every write is already on disk
  EXPECT_EQ(Archive::Get<int>("i", 0), -3);
  EXPECT_EQ(Archive::Get<std::string>("s", ""), "车");
}

// Each operation writes exactly this key: save files from earlier versions depend on the spellings.
TEST_F(ArchiveTest, KeySpellings) {
  // Row 21 is the chest's waiting time in hours; its value 1 is behind the 3600 seconds expected
  // at the end.
  GameDataManager::Instance().AnythingContainer.Assign({Tuning(21, 1)});
  // The writers capture nothing, so each lambda converts to a plain function pointer.
  struct Case {
    void (*write)();
    const char* key;
    int value;
  };
  const std::vector<Case> cases = {
      {[] { Archive::GetCar(5); }, "havacar_5", 1},
      {[] { Archive::AddItemCount(7, 3); }, "item_7", 3},
      {[] { Archive::SetPlayerWeaponUpgrade(3, 14); }, "cw3_14", 1},
      {[] { Archive::SetCurSelectCarId(9); }, "selectCar", 9},
      {[] { Archive::AddCarLevel(4); }, "car_level_4", 1},
      {[] { Archive::AddCarGaiLiangLevel(4); }, "car_gl_level_4", 1},
      {[] { Archive::AddCarUnlockAdCount(4); }, "car_unlock_ad_count_4", 1},
      {[] { Archive::AddDayFreeAdCount(2); }, "day_free_ad_count_2", 1},
      {[] { Archive::AddLimitTimeRewardAdCount(6); }, "limit_time_ad_count_6", 1},
      {[] { Archive::SetLastDayNum(88); }, "last_day_id", 88},
      {[] { Archive::SetDuanWeiLevelGetRewardState(3, true); }, "duanwei_level_get_3", 1},
      {[] { Archive::AddPassLevelCount(); }, "TotalPassLevelCount", 1},
      {[] { Archive::AddTryOutCarCount(8); }, "try_out_car8", 1},
      {[] { Archive::SetNoNeedTipsIDFA(); }, "NeedTipsIDFA", 0},
      {[] { Archive::AddSignDayCount(); }, "SignDayCount", 1},
      {[] { Archive::AddDayAdCount(); }, "day_total_ad_count", 1},
      {[] { Archive::GetWatchAdReward(2); }, "WatchAdRewardGet2", 1},
      {[] { Archive::SubStar(2); }, "star_", -2},
      {[] { Archive::SetThemeIndex(4); }, "themeIndex", 4},
      {[] { Archive::SetLevelIndex(6); }, "levelIndexInTheme", 6},
  };
  // The cases run in order on one store that is not cleared between them, so a new case must not
  // reuse a key. The INT_MIN fallback matches no expected value, which makes a missing key fail
  // even where 0 is expected.
  for (const auto& c : cases) {
    c.write();
    EXPECT_EQ(store().GetInt(c.key, INT_MIN), c.value) << c.key;
  }
  // Keys that hold a number of the moment.
  Archive::AddLevelFaileCount();  // one level passed above: level number 2
  EXPECT_EQ(store().GetInt("LevelFaileCount2", 0), 1);
  EXPECT_EQ(Archive::GetLevelFaileCount(2), 1);
  // Replaces the 88 left by the table; 960 is the day number of the pinned clock, and the sign-in
  // key ends in it.
  Archive::SetLastDayNum(960);
  Archive::SetSign();
  EXPECT_TRUE(store().HasKey("SignDay960"));
  Archive::LogFirstEntryTime();
  Archive::SetOfflineTime();
  Archive::ResetBaoXiangEndTime();
  // The pinned clock stands still, so a stamp taken now equals the one just written.
  EXPECT_EQ(store().GetInt("first_entry_time", 0), Archive::GetMinuteStamp());
  EXPECT_EQ(store().GetInt("OfflineMinutes", 0), Archive::GetMinuteStamp());
  EXPECT_EQ(store().GetInt("BaoXiangEndTime", 0), Archive::GetSecondStamp() + 3600);
}

TEST_F(ArchiveTest, DefaultsOfANewArchive) {
  // The default car is the first entry of row 7's array, 3, and not the smallest. It counts as
  // selected without being owned.
  GameDataManager::Instance().AnythingContainer.Assign({Tuning(7, 0, {3, 1, 2})});
  EXPECT_EQ(Archive::GetCurSelectCarId(), 3);
  EXPECT_TRUE(Archive::NeedTipsIDFA());
  EXPECT_FALSE(Archive::HaveCar(3));
  EXPECT_EQ(Archive::GetCoin(), 0);
  EXPECT_EQ(Archive::GetFirstEntryTime(), 0);
  Archive::SetCurSelectCarId(2);
  EXPECT_EQ(Archive::GetCurSelectCarId(), 2);
}

TEST_F(ArchiveTest, TotalPassLevelCountNeedsNoTables) {
  store().SetInt("TotalPassLevelCount", 12);
  engine::LogCapture cap;
  EXPECT_EQ(Archive::TotalPassLevelCount(), 12);
  EXPECT_TRUE(cap.Errors().empty());
}

TEST_F(ArchiveTest, ItemCountsSaturateAndClampAndRaiseTheirEvents) {
  // Coins are item 2 and diamonds item 1. 2147483640 + 10 would pass INT_MAX by 3, so the count
  // stops there.
  store().SetInt("item_2", 2147483640);
  Archive::AddCoin(10);
  EXPECT_EQ(Archive::GetCoin(), INT_MAX);
  Archive::AddCoin(INT_MAX);
  EXPECT_EQ(Archive::GetCoin(), INT_MAX);

  store().SetInt("item_2", 30);
  Archive::SubCoin(50);
  EXPECT_EQ(Archive::GetCoin(), 0);
  // Two additions and one subtraction, including the addition that changed nothing. Direct writes
  // to the store raise no event.
  EXPECT_EQ(EventCount(EventID::CoinChange), 3);

  store().SetInt("item_1", 5);
  Archive::SubDiamond(-INT_MAX);  // a negative subtraction adds, still within the int range
  EXPECT_EQ(Archive::GetDiamond(), INT_MAX);
  Archive::AddDiamond(1);
  EXPECT_EQ(EventCount(EventID::DiamondChange), 2);

  Archive::AddItemCount(7, 4);
  Archive::SubItemCount(7, 1);
  EXPECT_EQ(Archive::GetItemCount(7), 3);
  // The literal pins the value of ItemCountChange(7), which is INT_MIN + 7.
  EXPECT_EQ(EventCount(-2147483641), 2);
}

TEST_F(ArchiveTest, WeaponUpgradeRaisesItsEvent) {
  // Repeating an upgrade raises the level by one each time. The order of the two numbers matters:
  // (1, 2) reaches 2 while (2, 1) stays at 0.
  Archive::SetPlayerWeaponUpgrade(1, 2);
  Archive::SetPlayerWeaponUpgrade(1, 2);
  EXPECT_EQ(Archive::GetPlayerWeaponLevel(1, 2), 2);
  EXPECT_EQ(Archive::GetPlayerWeaponLevel(2, 1), 0);
  EXPECT_EQ(EventCount(EventID::PlayerWeaponUpgrade), 2);
}

}  // namespace
}  // namespace game::testing
