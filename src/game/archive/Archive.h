#pragma once
// All persistent player state: currencies and items, owned cars and their levels, the place in the
// theme and level sequence, rank tier and stars, daily counters, timers and flags. Every value lives
// under its own key in the platform preference store. The archive also owns the game's "day" and the
// day roll-over of the daily counters.
//
// Saving. A write is in the save file when the call returns, so a killed game loses nothing, and it
// costs no fsync (see PreferenceStore.h for the trade). Two tools keep the save sound:
//
// - Group: writes that belong together go in one group, so the save holds all of them or none.
//   Wrap every grant and every spend in one - a reward and the balance it changes, a purchase and
//   its price, a claim and its "claimed" flag:
//
//     {
//       Archive::Group purchase;  // ends with a safe point
//       Archive::SubCoin(price);
//       Archive::AddCarLevel(carId);
//     }
//
//   Groups nest; the outermost one commits, and reads inside see the new values at once. A group
//   ends with a safe point unless it is made with GroupEnd::Commit (for writes that are not a grant
//   or a purchase, such as the day roll-over). The archive's own operations that write several keys
//   (AddLevelIndex, AddStar, OnCrossDay, ...) are groups of their own.
// - SafePoint(): makes everything written so far survive a power cut too, and tries again writes
//   that failed. The game calls it at the end of a race, after a grant or a purchase (through
//   Group), when it goes to the background and when it quits.
//
// A write the disk refuses keeps its value in memory (reads return it) and is tried again, with
// every later write, in one transaction at the next safe point; the player is told once.
//
// Time stamps count from 2021-07-25 00:00, taken as UTC and read as local time: the elapsed span is
// local now minus that moment in local time, so with a fixed UTC offset days change at 00:00 UTC.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/archive/ArchiveClock.h"

namespace game {

struct LevelBean;
struct ThemeBean;

class Archive {
 public:
  static constexpr std::string_view themeIndexKey = "themeIndex";
  static constexpr std::string_view levelIndexInThemeKey = "levelIndexInTheme";

  // ---- generic access -------------------------------------------------------------------------
  // bool: stored int != 0; int; 64-bit int: stored as decimal text; float; string: the stored text or
  // "" (the default is not used). A missing key reads as `def`; any other type always reads as `def`.
  template <class T>
  static T Get(std::string_view key, T def);
  // Stores the value (bool as 1/0, 64-bit int as decimal text). Other types store nothing.
  template <class T>
  static void Set(std::string_view key, const T& value);

  // ---- saving ---------------------------------------------------------------------------------
  enum class GroupEnd { SafePoint, Commit };
  class Group {
   public:
    explicit Group(GroupEnd end = GroupEnd::SafePoint);
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    GroupEnd end_;
  };
  static void SafePoint();

  // ---- time -----------------------------------------------------------------------------------
  static ArchiveClock::TimePoint baseUtcRefTime();
  static ArchiveClock::LocalTime baseLocalRefTime();
  static int GetMinuteStamp();  // whole minutes since the reference moment
  static int GetSecondStamp();  // whole seconds since the reference moment
  static int GetDayNum();       // ceiling of the days since the reference moment

  // ---- themes and levels ----------------------------------------------------------------------
  // An index at or past the number of themes becomes (index mod count) + the wrap value of tuning
  // row 2. Null (logged) when there is no theme there.
  static const ThemeBean* GetThemeBean(int index);
  static const ThemeBean* GetCurThemeBean();
  static const ThemeBean* GetNextThemeBean();
  static int GetThemeIndex();
  static int GetLevelIndex();
  static void AddThemeIndex();
  static void SetThemeIndex(int index);
  static void SetLevelIndex(int index);
  static void AddLevelIndex();
  // The current level, moving past themes that have run out of levels (or have none). Null (logged)
  // when no theme of the order has a level.
  static const LevelBean* GetCurLevelBean();

  // ---- currencies and items -------------------------------------------------------------------
  static int GetItemCount(int id);
  static int GetCoin();
  static int GetDiamond();
  // Saturates at 2147483647. Raises the item's change event.
  static void AddItemCount(int id, int count);
  static void AddCoin(int count);
  static void AddDiamond(int count);
  // Stores the difference clamped to [0, 2147483647]. Raises the item's change event.
  static void SubItemCount(int id, int count);
  static void SubCoin(int count);
  static void SubDiamond(int count);

  // ---- cars and weapons -----------------------------------------------------------------------
  static bool HaveCar(int id);
  static void GetCar(int id);  // marks the car as owned
  static int GetCurSelectCarId();
  static void SetCurSelectCarId(int id);
  static int GetCarLevel(int carId);
  static void AddCarLevel(int carId);
  static int GetCarGaiLiangLevel(int carId);
  static void AddCarGaiLiangLevel(int carId);
  static int GetCarUnlockAdCount(int carId);
  static void AddCarUnlockAdCount(int carId);
  static int GetPlayerWeaponLevel(int carId, int weaponId);
  static void SetPlayerWeaponUpgrade(int carId, int weaponId);  // +1, raises PlayerWeaponUpgrade
  // Seconds left of a big maintenance of `totalTime` seconds; negative once it is over. The first
  // call for a (car, level) starts it.
  static int GetCarBigBaoYangLastTime(int carId, int level, int totalTime);
  static int GetTryOutCarCount(int carId);
  static void AddTryOutCarCount(int carId);
  static void SetTryOutCarCount(int carId, int value);

  // ---- progress counters and flags ------------------------------------------------------------
  // Reads the store only: it is called before the tables are loaded.
  static int TotalPassLevelCount();
  static void AddPassLevelCount();
  static int GetLevelFaileCount(int level);
  static void AddLevelFaileCount();  // for level number TotalPassLevelCount() + 1
  static bool NeedTipsIDFA();
  static void SetNoNeedTipsIDFA();
  static void LogFirstEntryTime();
  static int GetFirstEntryTime();

  // ---- rank tiers -----------------------------------------------------------------------------
  static int GetDuanWeiLevel();  // clamped into the rank table
  static int GetStar();
  static void AddStar(int count);  // promotes as far as the stars allow, raises StarChange
  static void SubStar(int count);  // no lower bound, raises StarChange
  static int ComputerNewDuanWeiLevel();
  static bool DuanWeiLevelGetRewardState(int level);
  static void SetDuanWeiLevelGetRewardState(int level, bool state);

  // ---- daily features -------------------------------------------------------------------------
  static int GetLastDayNum();
  static void SetLastDayNum(int num);
  // Records today's day number when it is a later day than the one recorded before, and then says
  // true. An earlier day (a clock set back) changes nothing.
  static bool CheckCrossDay();
  // Resets the daily counters and counts one more login day.
  static void OnCrossDay();
  static int GetLoginDay();
  static int GetSignDayCount();
  static void AddSignDayCount();
  static bool CanSign();
  static void SetSign();
  static int GetDayAdCount();
  static void AddDayAdCount();
  static bool IsWatchAdRewardGet(int index);
  static void GetWatchAdReward(int index);  // marks it claimed
  static int GetDayFreeAdCount(int id);
  static void AddDayFreeAdCount(int id);
  static int GetLimitTimeRewardAdCount(int id);
  static void AddLimitTimeRewardAdCount(int id);

  // ---- offline time ---------------------------------------------------------------------------
  static void SetOfflineTime();
  // Minutes since SetOfflineTime; a large negative number before the first SetOfflineTime.
  static int GetOfflineMinutes();

  // ---- treasure chest -------------------------------------------------------------------------
  static void SetBaoXiangEndTime(int seconds);  // available `seconds` from now
  static void ResetBaoXiangEndTime();           // the full cooldown of tuning row 21 (hours)
  static int GetBaoXiangLastTime();             // seconds until available, 0 when it is
  static void SubBaoXiangEndTime(int seconds);
  static bool IsBaoXiangTimeEnd();

 private:
  static bool HasKey(std::string_view key);
  static int ReadInt(std::string_view key, int def);
  static float ReadFloat(std::string_view key, float def);
  static std::string ReadString(std::string_view key);
  static std::int64_t ReadInt64(std::string_view key, std::int64_t def);
  static void WriteInt(std::string_view key, int value);
  static void WriteFloat(std::string_view key, float value);
  static void WriteString(std::string_view key, std::string_view value);
};

namespace archive_detail {
template <class T>
inline constexpr bool kIsInt64 = std::is_same_v<T, std::int64_t> || std::is_same_v<T, long long>;
}

template <class T>
T Archive::Get(std::string_view key, T def) {
  if constexpr (std::is_same_v<T, bool>) {
    return HasKey(key) ? ReadInt(key, 0) != 0 : def;
  } else if constexpr (std::is_same_v<T, int>) {
    return ReadInt(key, def);
  } else if constexpr (archive_detail::kIsInt64<T>) {
    return static_cast<T>(ReadInt64(key, def));
  } else if constexpr (std::is_same_v<T, float>) {
    return ReadFloat(key, def);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadString(key);
  } else {
    return def;
  }
}

template <class T>
void Archive::Set(std::string_view key, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    WriteInt(key, value ? 1 : 0);
  } else if constexpr (std::is_same_v<T, int>) {
    WriteInt(key, value);
  } else if constexpr (archive_detail::kIsInt64<T>) {
    WriteString(key, std::to_string(value));
  } else if constexpr (std::is_same_v<T, float>) {
    WriteFloat(key, value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    WriteString(key, std::string_view(value));
  }
}

}  // namespace game
