// Stamps, day roll-over, offline time, the chest and big maintenance, all on the pinned clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ArchiveFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace game::testing {
namespace {

TEST_F(ArchiveTest, StampsCountFromTheReferenceMoment) {
  ArchiveClock::SetUtcNow(Utc(2021, 7, 25, 0, 1, 30) + 500ms);
  EXPECT_EQ(Archive::GetSecondStamp(), 90);
  EXPECT_EQ(Archive::GetMinuteStamp(), 1);
  EXPECT_EQ(Archive::GetDayNum(), 1);
  // Before the reference moment the stamps truncate toward zero.
  ArchiveClock::SetUtcNow(Utc(2021, 7, 24, 23, 58, 29) + 500ms);
  EXPECT_EQ(Archive::GetSecondStamp(), -90);
  EXPECT_EQ(Archive::GetMinuteStamp(), -1);
  EXPECT_EQ(Archive::GetDayNum(), 0);
}

TEST_F(ArchiveTest, DayNumberChangesAtMidnightUtcWhateverTheFixedOffset) {
  for (int hours : {-5, 0, 8, 14}) {
    ArchiveClock::SetUtcOffset(std::chrono::hours(hours));
    ArchiveClock::SetUtcNow(Utc(2024, 3, 9, 23, 59, 30));
    EXPECT_EQ(Archive::GetDayNum(), 959) << hours;
    ArchiveClock::SetUtcNow(Utc(2024, 3, 10, 0, 0, 30));
    EXPECT_EQ(Archive::GetDayNum(), 960) << hours;
    ArchiveClock::SetUtcNow(Utc(2024, 3, 10, 23, 59, 0));
    EXPECT_EQ(Archive::GetDayNum(), 960) << hours;
  }
}

TEST_F(ArchiveTest, SystemZoneOffsetsComeFromTheirOwnMoments) {
  // The reference moment is converted with the zone's rules for its own date (summer time in July),
  // now with today's: in a Berlin winter the count runs one hour behind UTC.
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  ArchiveClock::Reset();
  std::chrono::seconds summer = ArchiveClock::UtcOffset(Utc(2021, 7, 25));
  std::chrono::seconds winter = ArchiveClock::UtcOffset(Utc(2024, 1, 15));
  bool haveZone = summer == 2h && winter == 1h;
  if (haveZone) {
    ArchiveClock::SetUtcNow(Utc(2024, 1, 15, 0, 30));
    int before = Archive::GetDayNum();
    ArchiveClock::SetUtcNow(Utc(2024, 1, 15, 1, 30));
    EXPECT_EQ(Archive::GetDayNum(), before + 1);
  }
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  if (!haveZone) GTEST_SKIP() << "no Europe/Berlin zone data";
}

TEST_F(ArchiveTest, FirstLaunchCrossesADaySecondLaunchDoesNot) {
  GameDataManager& tables = GameDataManager::Instance();
  dayFreeBean box3, box5;
  box3.m_id = 3;
  box5.m_id = 5;
  tables.dayFreeContainer.Assign({box3, box5});
  tables.watchAdRewardContainer.Assign({watchAdRewardBean{}, watchAdRewardBean{}});
  tables.watchAdRewardContainer.list[1].m_id = 1;  // ids are irrelevant: flags go by position
  store().SetInt("day_free_ad_count_3", 2);
  store().SetInt("day_free_ad_count_5", 1);
  store().SetInt("WatchAdRewardGet1", 1);
  store().SetInt("day_total_ad_count", 6);

  ASSERT_TRUE(Archive::CheckCrossDay());
  EXPECT_EQ(Archive::GetLastDayNum(), 960);
  Archive::OnCrossDay();
  EXPECT_EQ(Archive::GetDayFreeAdCount(3), 0);
  EXPECT_EQ(Archive::GetDayFreeAdCount(5), 0);
  EXPECT_FALSE(Archive::IsWatchAdRewardGet(1));
  EXPECT_TRUE(store().HasKey("WatchAdRewardGet0"));
  EXPECT_EQ(Archive::GetDayAdCount(), 0);
  EXPECT_EQ(Archive::GetLoginDay(), 1);

  // Played during the day, then started again before midnight UTC.
  Archive::AddDayAdCount();
  Archive::AddDayFreeAdCount(3);
  Relaunch();
  ArchiveClock::Advance(11h);
  EXPECT_FALSE(Archive::CheckCrossDay());
  EXPECT_EQ(Archive::GetDayAdCount(), 1);
  EXPECT_EQ(Archive::GetLoginDay(), 1);

  ArchiveClock::Advance(1h + 1min);  // 00:00 UTC passed
  Relaunch();
  EXPECT_TRUE(Archive::CheckCrossDay());
  Archive::OnCrossDay();
  EXPECT_EQ(Archive::GetLoginDay(), 2);
  EXPECT_EQ(Archive::GetDayFreeAdCount(3), 0);
}

TEST_F(ArchiveTest, SignInIsPerDayAfterEnoughLevels) {
  GameDataManager::Instance().AnythingContainer.Assign({Tuning(17, 2)});
  Archive::CheckCrossDay();
  store().SetInt("TotalPassLevelCount", 1);
  EXPECT_FALSE(Archive::CanSign());
  Archive::AddPassLevelCount();
  EXPECT_TRUE(Archive::CanSign());
  Archive::SetSign();
  EXPECT_FALSE(Archive::CanSign());
  ArchiveClock::Advance(24h);
  Archive::CheckCrossDay();
  EXPECT_TRUE(Archive::CanSign());
}

TEST_F(ArchiveTest, OfflineMinutes) {
  EXPECT_LT(Archive::GetOfflineMinutes(), 0);  // never left the game yet
  Archive::SetOfflineTime();
  ArchiveClock::Advance(90min + 59s);
  EXPECT_EQ(Archive::GetOfflineMinutes(), 90);
}

TEST_F(ArchiveTest, TreasureChest) {
  GameDataManager::Instance().AnythingContainer.Assign({Tuning(21, 4)});
  // A new archive: the chest is available at once and its end time is now recorded.
  EXPECT_EQ(Archive::GetBaoXiangLastTime(), 0);
  EXPECT_EQ(store().GetInt("BaoXiangEndTime", 0), Archive::GetSecondStamp());
  EXPECT_TRUE(Archive::IsBaoXiangTimeEnd());

  Archive::ResetBaoXiangEndTime();
  EXPECT_EQ(Archive::GetBaoXiangLastTime(), 4 * 3600);
  ArchiveClock::Advance(1h);
  EXPECT_EQ(Archive::GetBaoXiangLastTime(), 3 * 3600);
  EXPECT_FALSE(Archive::IsBaoXiangTimeEnd());
  Archive::SubBaoXiangEndTime(2 * 3600);  // an advertisement takes time off
  EXPECT_EQ(Archive::GetBaoXiangLastTime(), 3600);
  Archive::SubBaoXiangEndTime(5 * 3600);
  EXPECT_EQ(Archive::GetBaoXiangLastTime(), 0);
  EXPECT_TRUE(Archive::IsBaoXiangTimeEnd());
}

TEST_F(ArchiveTest, OnTheGameClockTimersAdvanceWithTheFramesOnly) {
  engine::Engine::Reset();
  ArchiveClock::FollowGameTime(Utc(2024, 3, 10, 12));
  GameDataManager::Instance().AnythingContainer.Assign({Tuning(21, 4)});
  Archive::ResetBaoXiangEndTime();
  const int stamp = Archive::GetSecondStamp();
  EXPECT_EQ(ArchiveClock::UtcNow(), Utc(2024, 3, 10, 12)) << "however long the machine took so far";
  // An hour of frames, slow motion and all: unscaled time counts.
  engine::Time::SetTimeScale(0.25f);
  for (int i = 0; i < 3600 * 10; ++i) engine::Engine::RunFrame(0.1f);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(Archive::GetSecondStamp(), stamp + 3600);
  EXPECT_EQ(Archive::GetBaoXiangLastTime(), 3 * 3600);
  ArchiveClock::SetUtcNow(Utc(2024, 3, 10, 12));  // pinning ends it
  engine::Engine::RunFrame(1);
  EXPECT_EQ(ArchiveClock::UtcNow(), Utc(2024, 3, 10, 12));
  engine::Engine::Reset();
}

TEST_F(ArchiveTest, BigMaintenanceTimersShareTheirRunTogetherKey) {
  EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(5, 12, 600), 600);
  EXPECT_TRUE(store().HasKey("bigbaoyangtime512"));
  ArchiveClock::Advance(100s);
  EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(51, 2, 600), 500);  // same key, same start
  ArchiveClock::Advance(1000s);
  EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(5, 12, 600), -500);
  EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(5, 13, 600), 600);
}

// A clock set back (and forward again) pays nothing twice and locks nothing away for longer than it
// ever takes.
TEST_F(ArchiveTest, AClockSetBackNeitherRollsTheDayTwiceNorLocksThePlayerOut) {
  GameDataManager::Instance().AnythingContainer.Assign({Tuning(17, 0), Tuning(21, 4)});
  ArchiveClock::SetUtcNow(Utc(2024, 3, 10, 12));
  ASSERT_TRUE(Archive::CheckCrossDay());
  Archive::OnCrossDay();
  Archive::SetSign();
  Archive::GetWatchAdReward(0);
  const int today = Archive::GetLastDayNum();

  ArchiveClock::SetUtcNow(Utc(2024, 3, 8, 12));  // two days back
  EXPECT_FALSE(Archive::CheckCrossDay());
  EXPECT_EQ(Archive::GetLastDayNum(), today);
  EXPECT_FALSE(Archive::CanSign());               // still today's sign-in, taken
  ArchiveClock::SetUtcNow(Utc(2024, 3, 10, 13));  // and forward to the same day again
  EXPECT_FALSE(Archive::CheckCrossDay());
  EXPECT_TRUE(Archive::IsWatchAdRewardGet(0));
  EXPECT_EQ(Archive::GetLoginDay(), 1);
  ArchiveClock::SetUtcNow(Utc(2024, 3, 11, 9));  // the real next day
  EXPECT_TRUE(Archive::CheckCrossDay());

  // The chest and a big service wait at most their whole time after the clock goes back.
  Archive::ResetBaoXiangEndTime();
  EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(7, 3, 1800), 1800);
  ArchiveClock::SetUtcNow(Utc(2024, 3, 1, 9));
  EXPECT_EQ(Archive::GetBaoXiangLastTime(), 4 * 3600);
  EXPECT_EQ(Archive::GetCarBigBaoYangLastTime(7, 3, 1800), 1800);
  ArchiveClock::Advance(4h);
  EXPECT_TRUE(Archive::IsBaoXiangTimeEnd());
  EXPECT_LT(Archive::GetCarBigBaoYangLastTime(7, 3, 1800), 1);
  // Leaving while the clock is back gives no offline time until it has really passed.
  Archive::SetOfflineTime();
  ArchiveClock::SetUtcNow(Utc(2024, 2, 28, 9));
  EXPECT_LT(Archive::GetOfflineMinutes(), 5);
}

}  // namespace
}  // namespace game::testing
