#pragma once
// Lookups over the tables that the rest of the game shares: level rows with clamped indices, the
// theme order, texts by language, and turning reward entries into paid amounts.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/data/GameDataManager.h"
#include "game/data/RewardItem.h"
#include "game/data/Vec3.h"
#include "platform/core/Vector3.h"

namespace game {

class UIManager;

class TableExtension {
 public:
  // Row of carBean.attribute()[clamp(level, 0, size - 1)]; nullptr when the list is empty or the row
  // is missing.
  static const CarAttributeBean* GetCarAttribute(const GameDataManager& manager, const CarBean& carBean,
                                                 int level);
  static const CarAttributeBean* GetCarAttribute(const CarBean& carBean, int level) {
    return GetCarAttribute(GameDataManager::Instance(), carBean, level);
  }
  // Row of carBean.gailiangIds()[clamp(level, 0, size - 1)].
  static const CarRemouldBean* GetCarGaiLiangAttribute(const GameDataManager& manager, const CarBean& carBean,
                                                       int level);
  static const CarRemouldBean* GetCarGaiLiangAttribute(const CarBean& carBean, int level) {
    return GetCarGaiLiangAttribute(GameDataManager::Instance(), carBean, level);
  }
  // Row of weapon.levelIds()[clamp(level, 0, size - 1)]; logs when the weapon does not exist.
  static const WeaponLevelBean* GetWeaponLevelBean(const GameDataManager& manager, int weaponId, int level);
  static const WeaponLevelBean* GetWeaponLevelBean(int weaponId, int level) {
    return GetWeaponLevelBean(GameDataManager::Instance(), weaponId, level);
  }

  // The theme order: androidInland of the ThemeAllBean named by tuning row 11. Empty (and logged)
  // when either row is missing.
  static const std::vector<int>& GeThemeIds(const GameDataManager& manager);
  static const std::vector<int>& GeThemeIds() { return GeThemeIds(GameDataManager::Instance()); }

  static engine::Vector3 ToVector3(const Vec3& v) { return {v.x, v.y, v.z}; }

  // Text of row id in language lang: "english" and unknown codes give English, "" and "chinese" give
  // Simplified Chinese, "chinese_tw" Traditional Chinese. A missing row gives "".
  static std::string GetLanguageText(const GameDataManager& manager, std::string_view lang, int id);
  // No language at all gives English.
  static std::string GetLanguageText(const GameDataManager& manager, std::nullopt_t, int id);
  static std::string GetLanguageText(const GameDataManager& manager, std::nullptr_t, int id) {
    return GetLanguageText(manager, std::nullopt, id);
  }
  static std::string GetLanguageText(const GameDataManager& manager, const std::string* lang, int id) {
    return lang ? GetLanguageText(manager, std::string_view(*lang), id)
                : GetLanguageText(manager, std::nullopt, id);
  }

  // The text with "{0}", "{1}", ... replaced by the text forms of args (ints in decimal, floats as
  // their shortest decimal form, strings as they are, bools as "True"/"False").
  template <class Lang, class... Args>
  static std::string GetLanguageTextFormat(const GameDataManager& manager, const Lang& lang, int id,
                                           const Args&... args) {
    std::vector<std::string> texts{ArgumentText(args)...};
    return FormatPlaceholders(GetLanguageText(manager, lang, id), texts);
  }

  // The same in the window manager's language. The window manager owns the current language, so these
  // two are defined beside it (they read GameDataManager::Instance()).
  static std::string GetLanguageText(const UIManager& uiMgr, int id);
  static std::string GetLanguageText(const UIManager& uiMgr, std::string_view lang, int id);
  template <class... Args>
  static std::string GetLanguageTextFormat(const UIManager& uiMgr, int id, const Args&... args) {
    std::vector<std::string> texts{ArgumentText(args)...};
    return FormatPlaceholders(GetLanguageText(uiMgr, id), texts);
  }

  // Replaces "{n}" by args[n] for every n < args.size(); "{{" and "}}" stand for single braces, any
  // other brace text is kept.
  static std::string FormatPlaceholders(std::string_view text, const std::vector<std::string>& args);

  static std::string ArgumentText(int v);
  static std::string ArgumentText(long v);
  static std::string ArgumentText(long long v);
  static std::string ArgumentText(unsigned v);
  static std::string ArgumentText(unsigned long v);
  static std::string ArgumentText(unsigned long long v);
  static std::string ArgumentText(float v);
  static std::string ArgumentText(double v);
  static std::string ArgumentText(bool v);
  static std::string ArgumentText(std::string_view v) { return std::string(v); }
  static std::string ArgumentText(const std::string& v) { return v; }
  static std::string ArgumentText(const char* v) { return v ? v : ""; }

  // Uniform integer in [low, high) (high > low). Left empty, the game's one generator (engine::Random)
  // draws; tests may pass their own.
  using IntRange = std::function<int(int low, int high)>;

  // Amount of one reward entry: count()[0] when both bounds are equal (or the range is empty),
  // otherwise a draw from [count()[0], count()[1]). A malformed count list pays 0 (none) or its one
  // value.
  static int DrawRewardCount(const RewardItemBean& bean, const IntRange& random = {});
  // The paid form of one entry; nothing when its item is not in the item table.
  static std::optional<RewardItem> DrawRewardItem(const GameDataManager& manager, const RewardItemBean& bean,
                                                  const IntRange& random = {});
  // Every entry in order, leaving out entries whose item does not exist.
  static std::vector<RewardItem> DrawRewardItems(const GameDataManager& manager,
                                                 const std::vector<RewardItemBean>& beans,
                                                 const IntRange& random = {});
  // Same, from RewardItemBean ids; ids without a row are left out and logged.
  static std::vector<RewardItem> DrawRewardItemsByIds(const GameDataManager& manager,
                                                      const std::vector<int>& ids,
                                                      const IntRange& random = {});
};

}  // namespace game
