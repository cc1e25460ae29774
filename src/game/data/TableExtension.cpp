/*
 * Resolves ids across the tables: a level list or a tuning value names an id, and the row behind
 * it comes from that id's own container. Failed lookups end in a null pointer, an empty result or
 * a skipped entry, and some are also logged. Text lookup picks a language column, and the
 * placeholder formatter then fills in arguments already turned to strings. The reward functions
 * build on one another: the list versions call the single-entry one, which checks the item before
 * asking for an amount.
 */
#include "game/data/TableExtension.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game {
namespace {

// The missing-row message in GeThemeIds spells this id out as literal text, so a change here must
// be made there too.
constexpr int kThemeOrderTuningRow = 11;

// Entry of ids at level clamped to the list; nullopt for an empty list.
std::optional<int> ClampedEntry(const std::vector<int>& ids, int level) {
  // Needed before the clamp: an empty list would make last -1, and std::clamp is undefined when
  // its upper bound is below its lower one.
  if (ids.empty()) return std::nullopt;
  int last = static_cast<int>(ids.size()) - 1;
  // With ids {10, 20, 30}, level 1 gives 20, level 7 gives 30 and level -2 gives 10.
  return ids[static_cast<size_t>(std::clamp(level, 0, last))];
}

}  // namespace

const CarAttributeBean* TableExtension::GetCarAttribute(const GameDataManager& manager,
                                                        const CarBean& carBean, int level) {
  auto id = ClampedEntry(carBean.attribute(), level);
  return id ? manager.CarAttributeContainer.GetBean(*id) : nullptr;
}

const CarRemouldBean* TableExtension::GetCarGaiLiangAttribute(const GameDataManager& manager,
                                                              const CarBean& carBean, int level) {
  auto id = ClampedEntry(carBean.gailiangIds(), level);
  return id ? manager.CarRemouldContainer.GetBean(*id) : nullptr;
}

const WeaponLevelBean* TableExtension::GetWeaponLevelBean(const GameDataManager& manager, int weaponId,
                                                          int level) {
  const WeaponBean* weapon = manager.WeaponContainer.GetBean(weaponId);
  // Only the missing weapon is logged; an empty level list or a missing level row gives nullptr
  // silently.
  if (weapon == nullptr) {
    engine::Log::Error("不能找到武器配置：" + std::to_string(weaponId));
    return nullptr;
  }
  auto id = ClampedEntry(weapon->levelIds(), level);
  return id ? manager.WeaponLevelContainer.GetBean(*id) : nullptr;
}

const std::vector<int>& TableExtension::GeThemeIds(const GameDataManager& manager) {
  // Static because the function returns a reference, which must stay valid after a failed lookup
  // returns.
  static const std::vector<int> kNone;
  const AnythingBean* tuning = manager.AnythingContainer.GetBean(kThemeOrderTuningRow);
  if (tuning == nullptr) {
    engine::Log::Error("theme order: tuning row 11 is missing");
    return kNone;
  }
  const ThemeAllBean* order = manager.ThemeAllContainer.GetBean(tuning->intValue());
  if (order == nullptr) {
    engine::Log::Error("theme order: no ThemeAllBean row " + std::to_string(tuning->intValue()));
    return kNone;
  }
  return order->androidInland();
}

// Codes are compared exactly, including case, so "Chinese" falls through to the English column.
std::string TableExtension::GetLanguageText(const GameDataManager& manager, std::string_view lang, int id) {
  const LanguageBean* row = manager.LanguageContainer.GetBean(id);
  if (row == nullptr) return {};
  if (lang.empty() || lang == "chinese") return row->chinese();
  if (lang == "chinese_tw") return row->chinese_tw();
  return row->english();
}

std::string TableExtension::GetLanguageText(const GameDataManager& manager, std::nullopt_t, int id) {
  const LanguageBean* row = manager.LanguageContainer.GetBean(id);
  return row ? row->english() : std::string();
}

// Scans once from left to right. Inserted arguments are not scanned again, so an argument that
// itself contains "{1}" appears unchanged.
std::string TableExtension::FormatPlaceholders(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" instead of
    // taking an argument.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t close = text.find('}', i + 1);
      std::string_view digits =
          close == std::string_view::npos ? std::string_view() : text.substr(i + 1, close - i - 1);
      // The limit of three digits keeps std::stoi far from overflow; "{1000}" stays plain text,
      // while "{007}" means index 7.
      bool numeric = !digits.empty() && digits.size() <= 3 &&
                     std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; });
      if (numeric) {
        size_t index = static_cast<size_t>(std::stoi(std::string(digits)));
        // An index without an argument falls through to the plain copy below: with two arguments,
        // "{5}" is printed as it stands, starting with its brace.
        if (index < args.size()) {
          out += args[index];
          i = close + 1;
          continue;
        }
      }
    }
    out += c;
    ++i;
  }
  return out;
}

std::string TableExtension::ArgumentText(int v) { return std::to_string(v); }
std::string TableExtension::ArgumentText(long v) { return std::to_string(v); }
std::string TableExtension::ArgumentText(long long v) { return std::to_string(v); }
std::string TableExtension::ArgumentText(unsigned v) { return std::to_string(v); }
std::string TableExtension::ArgumentText(unsigned long v) { return std::to_string(v); }
std::string TableExtension::ArgumentText(unsigned long long v) { return std::to_string(v); }
// std::to_string would pad to six decimals, turning 0.5 into "0.500000"; fmt gives "0.5".
std::string TableExtension::ArgumentText(float v) { return fmt::format("{}", v); }
std::string TableExtension::ArgumentText(double v) { return fmt::format("{}", v); }
std::string TableExtension::ArgumentText(bool v) { return v ? "True" : "False"; }

int TableExtension::DrawRewardCount(const RewardItemBean& bean, const IntRange& random) {
  const std::vector<int>& count = bean.count();
  if (count.empty()) return 0;
  // Also keeps the generator's rule that high exceeds low: {5, 5} pays 5 and a reversed {6, 3}
  // pays 6. {3, 6} goes on to the draw and pays 3, 4 or 5.
  if (count.size() == 1 || count[1] <= count[0]) return count[0];
  return random ? random(count[0], count[1]) : engine::Random::Range(count[0], count[1]);
}

std::optional<RewardItem> TableExtension::DrawRewardItem(const GameDataManager& manager,
                                                         const RewardItemBean& bean, const IntRange& random) {
  // Checked before the amount is drawn, so an entry that is left out uses up no random number.
  if (manager.itemContainer.GetBean(bean.itemId()) == nullptr) return std::nullopt;
  return RewardItem{bean.itemId(), DrawRewardCount(bean, random)};
}

std::vector<RewardItem> TableExtension::DrawRewardItems(const GameDataManager& manager,
                                                        const std::vector<RewardItemBean>& beans,
                                                        const IntRange& random) {
  std::vector<RewardItem> out;
  for (const RewardItemBean& bean : beans) {
    if (auto item = DrawRewardItem(manager, bean, random)) out.push_back(*item);
  }
  return out;
}

// A repeated id is drawn again each time it occurs. An id without a row is logged, but a row whose
// item is missing is dropped without a message.
std::vector<RewardItem> TableExtension::DrawRewardItemsByIds(const GameDataManager& manager,
                                                             const std::vector<int>& ids,
                                                             const IntRange& random) {
  std::vector<RewardItem> out;
  for (int id : ids) {
    const RewardItemBean* bean = manager.RewardItemContainer.GetBean(id);
    if (bean == nullptr) {
      engine::Log::Error("no reward entry " + std::to_string(id));
      continue;
    }
    if (auto item = DrawRewardItem(manager, *bean, random)) out.push_back(*item);
  }
  return out;
}

}  // namespace game
