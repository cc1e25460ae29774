/*
 * Turns questions about the player's progress into reads and writes of string keys in the
 * preference store, with no copy of the values kept here. The public calls go through the typed
 * Get and Set of the header, which end in the Read and Write functions below. Tuning, theme, level
 * and rank tables supply limits and orders, so the operations that use them need those tables
 * loaded first. Operations that change several related keys hold a Group, and balance, star and
 * weapon changes raise their event after the write. A new day takes two calls in order:
 * CheckCrossDay records it, then OnCrossDay resets the counters.
 */
#include "game/archive/Archive.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/GameDataManager.h"
#include "game/data/RewardItem.h"
#include "game/data/TableExtension.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace game {
namespace {

using namespace std::chrono_literals;

// Tuning rows the archive reads.
constexpr int kThemeWrapRow = 2;
constexpr int kGarageCarsRow = 7;
constexpr int kSignMinPassRow = 17;
constexpr int kChestCooldownHoursRow = 21;

// Existing saves hold their values under these exact strings. A changed spelling reads as a
// missing key, and the value falls back to its default.
constexpr std::string_view kFirstEntryTime = "first_entry_time";
constexpr std::string_view kSelectCar = "selectCar";
constexpr std::string_view kLastDayId = "last_day_id";
constexpr std::string_view kLoginDay = "loginDay";
constexpr std::string_view kDuanWeiLevel = "duanwei_level";
constexpr std::string_view kStar = "star_";
constexpr std::string_view kTotalPassLevelCount = "TotalPassLevelCount";
constexpr std::string_view kNeedTipsIDFA = "NeedTipsIDFA";
constexpr std::string_view kSignDayCount = "SignDayCount";
constexpr std::string_view kOfflineMinutes = "OfflineMinutes";
constexpr std::string_view kDayTotalAdCount = "day_total_ad_count";
constexpr std::string_view kBaoXiangEndTime = "BaoXiangEndTime";

engine::PreferenceStore& Store() { return engine::PreferenceStore::Instance(); }

// Keys built from numbers append them in decimal, one after the other with no separator.
template <class... Parts>
std::string Key(std::string_view prefix, Parts... parts) {
  std::string key(prefix);
  ((key += std::to_string(parts)), ...);
  return key;
}

// The underscore keeps the pairs apart: car 1 with weapon 12 gives "cw1_12", car 11 with weapon 2
// gives "cw11_2".
std::string CarWeaponKey(int carId, int weaponId) {
  return "cw" + std::to_string(carId) + "_" + std::to_string(weaponId);
}

// Sums are made in 64 bits and brought back here, so they stop at the int limits instead of
// wrapping: 2147483647 + 1 stays 2147483647.
int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// C#-style truncation of a double to an int, without undefined behaviour out of range.
int TruncateToInt(double v) {
  // NaN fails both range comparisons below and would reach the cast, so it is caught first.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

void Raise(int evtId) { EventDispatcher::Singleton().DispatchEvent(evtId); }

// Null when the row is absent, so callers check the result before they use it.
const AnythingBean* Tuning(int row) {
  const AnythingBean* bean = GameDataManager::Instance().AnythingContainer.GetBean(row);
  if (bean == nullptr) engine::Log::Errorf("Archive: tuning row {} is missing", row);
  return bean;
}

// A missing row counts as 0, which callers then take as no wrap offset, no sign-in threshold or no
// cooldown.
int TuningInt(int row) {
  const AnythingBean* bean = Tuning(row);
  return bean ? bean->intValue() : 0;
}

// A missing key counts from 0, so the first call with a delta of 1 stores 1.
void AddInt(std::string_view key, int delta) {
  Archive::Set<int>(key, ClampToInt(std::int64_t{Archive::Get<int>(key, 0)} + delta));
}

// Seconds with their fraction; each stamp does its own rounding. The span is negative when the
// clock stands before the reference moment.
std::chrono::duration<double> Elapsed() {
  return std::chrono::duration<double>(ArchiveClock::LocalNow() - Archive::baseLocalRefTime());
}

// Number of themes in the order, or 0 (logged) when there is none.
int ThemeCount(const std::vector<int>& ids) {
  if (ids.empty()) engine::Log::Error("Archive: the theme order is empty");
  return static_cast<int>(ids.size());
}

// With 10 themes and a wrap value of 3, index 14 becomes 14 % 10 + 3 = 7. A negative index or an
// empty order passes through unchanged, for the range check in GetThemeBean to reject.
int WrapThemeIndex(int index, int count) {
  if (count <= 0 || index < count) return index;
  return index % count + TuningInt(kThemeWrapRow);
}

}  // namespace

// ---- store access ----------------------------------------------------------------------------

bool Archive::HasKey(std::string_view key) { return Store().HasKey(key); }
int Archive::ReadInt(std::string_view key, int def) { return Store().GetInt(key, def); }
float Archive::ReadFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
std::string Archive::ReadString(std::string_view key) { return Store().GetString(key); }

std::int64_t Archive::ReadInt64(std::string_view key, std::int64_t def) {
  if (!Store().HasKey(key)) return def;
  std::string text = Store().GetString(key);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be the number. from_chars stops at the first foreign character, so "12x"
  // leaves end short of the text's end and the default is returned, as it is for empty text or a
  // number too large for 64 bits.
  if (ec != std::errc() || end != text.data() + text.size()) {
    engine::Log::Errorf("Archive: \"{}\" holds \"{}\", not a 64-bit integer", key, text);
    return def;
  }
  return value;
}

void Archive::WriteInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Archive::WriteFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Archive::WriteString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

// ---- saving ----------------------------------------------------------------------------------

Archive::Group::Group(GroupEnd end) : end_(end) { Store().BeginGroup(); }

// Runs on every way out of the scope, so early returns such as those in GetCurLevelBean still
// close the group.
Archive::Group::~Group() {
  // A safe point asked for inside the group waits for the outermost group's end.
  if (end_ == GroupEnd::SafePoint) Store().Flush();
  Store().EndGroup();
}

void Archive::SafePoint() { Store().Flush(); }

// ---- time ------------------------------------------------------------------------------------

ArchiveClock::TimePoint Archive::baseUtcRefTime() {
  return std::chrono::sys_days{std::chrono::year{2021} / std::chrono::July / 25};
}

ArchiveClock::LocalTime Archive::baseLocalRefTime() {
  // Converted with the zone's rules for that date, once per clock setting (the moment's offset does
  // not change while the process runs).
  static std::uint64_t generation = ~std::uint64_t{0};
  static ArchiveClock::LocalTime cached;
  // The generation starts out as all ones so that the first call converts; later calls reuse the
  // cached moment until the clock reports another generation.
  if (generation != ArchiveClock::Generation()) {
    cached = ArchiveClock::ToLocal(baseUtcRefTime());
    generation = ArchiveClock::Generation();
  }
  return cached;
}

int Archive::GetMinuteStamp() { return TruncateToInt(Elapsed().count() / 60.0); }
int Archive::GetSecondStamp() { return TruncateToInt(Elapsed().count()); }

// The ceiling makes a part of a day count as a whole one: 0.25 days after the reference moment is
// day 1, and 1.5 days is day 2.
int Archive::GetDayNum() {
  // Single precision, as the day count has always been computed: near a day boundary this decides
  // which day a few seconds belong to.
  auto days = static_cast<float>(Elapsed().count() / 86400.0);
  // Between 1024 and 2048 days a float moves in steps of 2^-13 day, about 10.5 seconds. The first
  // five seconds or so of a day can therefore round down to the whole number and still count as
  // the day before.
  return TruncateToInt(std::ceil(days));
}

// ---- themes and levels -----------------------------------------------------------------------

const ThemeBean* Archive::GetThemeBean(int index) {
  const auto& ids = TableExtension::GeThemeIds();
  int count = ThemeCount(ids);
  index = WrapThemeIndex(index, count);
  // The check follows the wrap because the added offset can lead past the end: 10 themes and a
  // wrap value of 3 turn index 18 into 8 + 3 = 11.
  if (index < 0 || index >= count) {
    engine::Log::Errorf("Archive: no theme at index {} of {}", index, count);
    return nullptr;
  }
  const ThemeBean* theme = GameDataManager::Instance().ThemeContainer.GetBean(ids[index]);
  if (theme == nullptr) engine::Log::Errorf("Archive: theme {} is missing", ids[index]);
  return theme;
}

const ThemeBean* Archive::GetCurThemeBean() { return GetThemeBean(GetThemeIndex()); }
const ThemeBean* Archive::GetNextThemeBean() {
  return GetThemeBean(ClampToInt(std::int64_t{GetThemeIndex()} + 1));
}
int Archive::GetThemeIndex() { return Get<int>(themeIndexKey, 0); }
int Archive::GetLevelIndex() { return Get<int>(levelIndexInThemeKey, 0); }

// Saves the index already wrapped: with 10 themes and a wrap value of 3, the step after index 9
// stores 3, not 10.
void Archive::AddThemeIndex() {
  int count = ThemeCount(TableExtension::GeThemeIds());
  Set<int>(themeIndexKey, WrapThemeIndex(ClampToInt(std::int64_t{GetThemeIndex()} + 1), count));
}

void Archive::SetThemeIndex(int index) { Set<int>(themeIndexKey, index); }
void Archive::SetLevelIndex(int index) { Set<int>(levelIndexInThemeKey, index); }

// In a theme of 5 levels, index 3 moves to 4, and index 4 moves to level 0 of the next theme. A
// theme that cannot be found is left in the same way.
void Archive::AddLevelIndex() {
  // Both indices are saved together, so a killed game cannot come back with level 0 of the theme
  // it has just finished.
  Group move(GroupEnd::Commit);
  const ThemeBean* theme = GetCurThemeBean();
  int next = GetLevelIndex() + 1;
  if (theme != nullptr && next < static_cast<int>(theme->levels().size())) {
    SetLevelIndex(next);
  } else {
    SetLevelIndex(0);
    AddThemeIndex();
  }
}

const LevelBean* Archive::GetCurLevelBean() {
  // Moving past empty themes writes both indices; they move together.
  Group move(GroupEnd::Commit);
  int themeCount = ThemeCount(TableExtension::GeThemeIds());
  // After the first wrap the order cycles through at most themeCount themes, so that many empty
  // themes in a row means none of them will ever have a level.
  int emptyInARow = 0;
  for (;;) {
    int li = GetLevelIndex();
    const ThemeBean* theme = GetCurThemeBean();
    if (theme == nullptr) return nullptr;
    if (li < 0) {
      engine::Log::Errorf("Archive: level index {} is negative, starting the theme over", li);
      // The local copy is reset along with the saved value, because the rest of this pass indexes
      // levels() with it.
      li = 0;
      SetLevelIndex(0);
    }
    int levels = static_cast<int>(theme->levels().size());
    if (li < levels) {
      int levelId = theme->levels()[li];
      const LevelBean* level = GameDataManager::Instance().LevelContainer.GetBean(levelId);
      if (level == nullptr) engine::Log::Errorf("Archive: level {} is missing", levelId);
      // A level id without a table row ends the search with null; the indices stay on that level.
      return level;
    }
    // Only an unbroken run of empty themes counts. A theme with levels lowers the level index when
    // it is passed, so the loop is still getting nearer to its end.
    emptyInARow = levels == 0 ? emptyInARow + 1 : 0;
    if (emptyInARow > themeCount) {
      engine::Log::Error("Archive: no theme of the theme order has a level");
      return nullptr;
    }
    // Surplus levels carry over: index 7 in a theme of 5 levels becomes index 2 of the next theme.
    AddThemeIndex();
    SetLevelIndex(li - levels);
  }
}

// ---- currencies and items --------------------------------------------------------------------

int Archive::GetItemCount(int id) { return Get<int>(Key("item_", id), 0); }
int Archive::GetCoin() { return GetItemCount(RewardItem::kCoinItemId); }
int Archive::GetDiamond() { return GetItemCount(RewardItem::kDiamondItemId); }

void Archive::AddItemCount(int id, int count) {
  std::int64_t sum = std::int64_t{GetItemCount(id)} + count;
  Set<int>(Key("item_", id), ClampToInt(sum));
  // Raised after the write, so a listener that reads the count gets the new value.
  Raise(EventID::ItemCountChange(id));
}

void Archive::AddCoin(int count) { AddItemCount(RewardItem::kCoinItemId, count); }
void Archive::AddDiamond(int count) { AddItemCount(RewardItem::kDiamondItemId, count); }

// Spending more than is held leaves 0: 30 less 50 stores 0. Nothing tells the caller about the
// shortfall, so the balance has to be compared with the price beforehand.
void Archive::SubItemCount(int id, int count) {
  std::int64_t left = std::int64_t{GetItemCount(id)} - count;
  Set<int>(Key("item_", id), static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX)));
  Raise(EventID::ItemCountChange(id));
}

void Archive::SubCoin(int count) { SubItemCount(RewardItem::kCoinItemId, count); }
void Archive::SubDiamond(int count) { SubItemCount(RewardItem::kDiamondItemId, count); }

// ---- cars and weapons ------------------------------------------------------------------------

bool Archive::HaveCar(int id) { return Get<bool>(Key("havacar_", id), false); }
void Archive::GetCar(int id) { Set<bool>(Key("havacar_", id), true); }

// Until a car has been chosen the answer is the first car of the tuning row, and nothing is saved.
// A changed table therefore still reaches players who never chose. Without a usable row the id is
// 0.
int Archive::GetCurSelectCarId() {
  if (HasKey(kSelectCar)) return Get<int>(kSelectCar, 0);
  const AnythingBean* garage = Tuning(kGarageCarsRow);
  if (garage == nullptr || garage->intArray().empty()) {
    engine::Log::Error("Archive: tuning row 7 lists no starting car");
    return 0;
  }
  return garage->intArray().front();
}

void Archive::SetCurSelectCarId(int id) { Set<int>(kSelectCar, id); }
int Archive::GetCarLevel(int carId) { return Get<int>(Key("car_level_", carId), 0); }
void Archive::AddCarLevel(int carId) { AddInt(Key("car_level_", carId), 1); }
int Archive::GetCarGaiLiangLevel(int carId) { return Get<int>(Key("car_gl_level_", carId), 0); }
void Archive::AddCarGaiLiangLevel(int carId) { AddInt(Key("car_gl_level_", carId), 1); }
int Archive::GetCarUnlockAdCount(int carId) { return Get<int>(Key("car_unlock_ad_count_", carId), 0); }
void Archive::AddCarUnlockAdCount(int carId) { AddInt(Key("car_unlock_ad_count_", carId), 1); }
int Archive::GetPlayerWeaponLevel(int carId, int weaponId) {
  return Get<int>(CarWeaponKey(carId, weaponId), 0);
}

void Archive::SetPlayerWeaponUpgrade(int carId, int weaponId) {
  AddInt(CarWeaponKey(carId, weaponId), 1);
  Raise(EventID::PlayerWeaponUpgrade);
}

int Archive::GetCarBigBaoYangLastTime(int carId, int level, int totalTime) {
  // (5, 12) and (51, 2) share "bigbaoyangtime512": the key has always been built this way and
  // saves depend on it.
  std::string key = Key("bigbaoyangtime", carId, level);
  int now = GetSecondStamp();
  if (!HasKey(key)) Set<int>(key, now);
  // A start in the future means the clock was set back: the wait starts again from now rather than
  // lasting longer than it ever could.
  if (Get<int>(key, now) > now) Set<int>(key, now);
  // A start saved at second 1000 with a total of 600 gives 600 at once, 100 at second 1500 and -50
  // at second 1650.
  return ClampToInt(std::int64_t{totalTime} + Get<int>(key, now) - now);
}

int Archive::GetTryOutCarCount(int carId) { return Get<int>(Key("try_out_car", carId), 0); }
void Archive::AddTryOutCarCount(int carId) { AddInt(Key("try_out_car", carId), 1); }
void Archive::SetTryOutCarCount(int carId, int value) { Set<int>(Key("try_out_car", carId), value); }

// ---- progress counters and flags -------------------------------------------------------------

int Archive::TotalPassLevelCount() { return Get<int>(kTotalPassLevelCount, 0); }
void Archive::AddPassLevelCount() { AddInt(kTotalPassLevelCount, 1); }
int Archive::GetLevelFaileCount(int level) { return Get<int>(Key("LevelFaileCount", level), 0); }

// With 4 levels passed the failure goes under "LevelFaileCount5". Once AddPassLevelCount has run,
// the same call books it to the next level, so the order of the two matters.
void Archive::AddLevelFaileCount() {
  AddInt(Key("LevelFaileCount", ClampToInt(std::int64_t{TotalPassLevelCount()} + 1)), 1);
}

bool Archive::NeedTipsIDFA() { return Get<bool>(kNeedTipsIDFA, true); }
void Archive::SetNoNeedTipsIDFA() { Set<bool>(kNeedTipsIDFA, false); }

void Archive::LogFirstEntryTime() {
  // 0 stands for not recorded yet; any other stamp is kept, so later calls do not move the first
  // entry.
  if (GetFirstEntryTime() == 0) Set<int>(kFirstEntryTime, GetMinuteStamp());
}

int Archive::GetFirstEntryTime() { return Get<int>(kFirstEntryTime, 0); }

// ---- rank tiers ------------------------------------------------------------------------------

int Archive::GetDuanWeiLevel() {
  int count = static_cast<int>(GameDataManager::Instance().rankContainer.getList().size());
  if (count == 0) {
    engine::Log::Error("Archive: the rank table is empty");
    return 0;
  }
  // A save may hold a tier beyond the end of the current table: with 8 ranks, a saved 9 reads as
  // 7. The result can index the rank list, and the saved value is left as it is.
  return std::clamp(Get<int>(kDuanWeiLevel, 0), 0, count - 1);
}

int Archive::GetStar() { return Get<int>(kStar, 0); }

// The stars are saved first because ComputerNewDuanWeiLevel reads the balance from the store. Each
// promotion raises StarChange through SubStar and one more follows here, so listeners can hear it
// several times for one call.
void Archive::AddStar(int count) {
  Group stars(GroupEnd::Commit);  // the stars and the tier they buy
  Set<int>(kStar, ClampToInt(std::int64_t{GetStar()} + count));
  ComputerNewDuanWeiLevel();
  Raise(EventID::StarChange);
}

void Archive::SubStar(int count) {
  Set<int>(kStar, ClampToInt(std::int64_t{GetStar()} - count));
  Raise(EventID::StarChange);
}

// Spends stars tier by tier. If tiers 0 and 1 need 3 and 5 stars, a player at tier 0 with 10 stars
// pays both and reaches tier 2 with 2 left, staying there if the next step costs more.
int Archive::ComputerNewDuanWeiLevel() {
  // The stars paid and the tier they bought are saved together, also when this is called outside
  // AddStar.
  Group promotion(GroupEnd::Commit);
  const auto& ranks = GameDataManager::Instance().rankContainer.getList();
  int top = static_cast<int>(ranks.size()) - 1;
  if (top < 0) {
    engine::Log::Error("Archive: the rank table is empty");
    return 0;
  }
  int level = GetDuanWeiLevel();
  int stars = GetStar();
  for (;;) {
    if (level >= top) return top;  // the top tier keeps any further stars
    // Without this line a tier that needs 0 stars would be passed on an empty balance.
    if (stars <= 0) return level;
    int need = ranks[level].toNextNeedStar();
    if (stars < need) return level;
    SubStar(need);
    ++level;
    Set<int>(kDuanWeiLevel, level);
    // Follows the balance SubStar has just written, so the next round compares against what is
    // left.
    stars -= need;
  }
}

bool Archive::DuanWeiLevelGetRewardState(int level) {
  return Get<bool>(Key("duanwei_level_get_", level), false);
}
void Archive::SetDuanWeiLevelGetRewardState(int level, bool state) {
  Set<bool>(Key("duanwei_level_get_", level), state);
}

// ---- daily features --------------------------------------------------------------------------

int Archive::GetLastDayNum() { return Get<int>(kLastDayId, 0); }
void Archive::SetLastDayNum(int num) { Set<int>(kLastDayId, num); }

bool Archive::CheckCrossDay() {
  int num = GetDayNum();
  int last = GetLastDayNum();
  // The recorded day only moves forward: a clock set back, and forward again, does not roll the
  // daily counters over a second time (the day's sign-in and rewards stay taken).
  if (num <= last) return false;
  // Recording the day makes a second call on the same day return false, so the caller has to act
  // on the one true it gets. A Group around this and OnCrossDay keeps the recorded day and the
  // reset together.
  SetLastDayNum(num);
  return num > 0;
}

void Archive::OnCrossDay() {
  Group rollOver(GroupEnd::Commit);
  const GameDataManager& tables = GameDataManager::Instance();
  for (const dayFreeBean& box : tables.dayFreeContainer.getList())
    Set<int>(Key("day_free_ad_count_", box.id()), 0);
  // These flags are keyed by row position, the same index IsWatchAdRewardGet takes, while the free
  // boxes above are keyed by their id.
  int watchAdRows = static_cast<int>(tables.watchAdRewardContainer.getList().size());
  for (int i = 0; i < watchAdRows; ++i) Set<bool>(Key("WatchAdRewardGet", i), false);
  Set<int>(kDayTotalAdCount, 0);
  AddInt(kLoginDay, 1);
}

int Archive::GetLoginDay() { return Get<int>(kLoginDay, 0); }
int Archive::GetSignDayCount() { return Get<int>(kSignDayCount, 0); }
void Archive::AddSignDayCount() { AddInt(kSignDayCount, 1); }

bool Archive::CanSign() {
  if (TotalPassLevelCount() < TuningInt(kSignMinPassRow)) return false;
  // The key carries the recorded day, so a new day starts unsigned without any reset in
  // OnCrossDay. CheckCrossDay has to record the day first, or this still asks about the previous
  // one.
  return !Get<bool>(Key("SignDay", GetLastDayNum()), false);
}

void Archive::SetSign() { Set<bool>(Key("SignDay", GetLastDayNum()), true); }
int Archive::GetDayAdCount() { return Get<int>(kDayTotalAdCount, 0); }
void Archive::AddDayAdCount() { AddInt(kDayTotalAdCount, 1); }
bool Archive::IsWatchAdRewardGet(int index) { return Get<bool>(Key("WatchAdRewardGet", index), false); }
void Archive::GetWatchAdReward(int index) { Set<bool>(Key("WatchAdRewardGet", index), true); }
int Archive::GetDayFreeAdCount(int id) { return Get<int>(Key("day_free_ad_count_", id), 0); }
void Archive::AddDayFreeAdCount(int id) { AddInt(Key("day_free_ad_count_", id), 1); }
int Archive::GetLimitTimeRewardAdCount(int id) { return Get<int>(Key("limit_time_ad_count_", id), 0); }
void Archive::AddLimitTimeRewardAdCount(int id) { AddInt(Key("limit_time_ad_count_", id), 1); }

// ---- offline time ----------------------------------------------------------------------------

void Archive::SetOfflineTime() { Set<int>(kOfflineMinutes, GetMinuteStamp()); }

int Archive::GetOfflineMinutes() {
  // The INT_MAX default makes a save without a stamp come out far below zero. A default of 0 would
  // make it look as if the player had been away since the reference moment.
  return ClampToInt(std::int64_t{GetMinuteStamp()} - Get<int>(kOfflineMinutes, INT_MAX));
}

// ---- treasure chest --------------------------------------------------------------------------

void Archive::SetBaoXiangEndTime(int seconds) {
  Set<int>(kBaoXiangEndTime, ClampToInt(std::int64_t{GetSecondStamp()} + seconds));
}

void Archive::ResetBaoXiangEndTime() {
  // Hours become seconds in 64 bits before the clamp: 4 hours give 14400.
  SetBaoXiangEndTime(ClampToInt(std::int64_t{TuningInt(kChestCooldownHoursRow)} * 3600));
}

int Archive::GetBaoXiangLastTime() {
  int end = Get<int>(kBaoXiangEndTime, 0);
  // 0 means no end was ever saved. The chest is then available at once, and the present second is
  // stored as its end.
  if (end == 0) {
    SetBaoXiangEndTime(0);
    return 0;
  }
  // Further away than a whole cooldown: the clock was set back. The chest is never further away than
  // that, so a player who turns the clock back is not locked out.
  const std::int64_t cooldown = std::int64_t{TuningInt(kChestCooldownHoursRow)} * 3600;
  // With a cooldown of 14400 seconds, an end 20000 seconds away is pulled in to 14400.
  if (std::int64_t{end} - GetSecondStamp() > cooldown) {
    SetBaoXiangEndTime(ClampToInt(cooldown));
    // Read back because SetBaoXiangEndTime takes a span but stores a moment.
    end = Get<int>(kBaoXiangEndTime, 0);
  }
  return ClampToInt(std::max<std::int64_t>(0, std::int64_t{end} - GetSecondStamp()));
}

// Works from the time left, not from the saved end: 900 seconds left less 600 leaves 300. Taking
// off 1200 stores an end 300 seconds in the past, which GetBaoXiangLastTime reports as 0.
void Archive::SubBaoXiangEndTime(int seconds) {
  SetBaoXiangEndTime(ClampToInt(std::int64_t{GetBaoXiangLastTime()} - seconds));
}

bool Archive::IsBaoXiangTimeEnd() { return GetBaoXiangLastTime() <= 0; }

}  // namespace game
