#pragma once
// Placement names of the game's ads. They only travel into analytics: every rewarded video uses
// the one rewarded ad unit and every interstitial the one interstitial unit.
namespace game {

struct AdSceneId {
  static constexpr const char* NormalSuccess = "NormalSuccess";
  static constexpr const char* NormalContinue = "NormalContinue";
  static constexpr const char* BonusSuccess = "BonusSuccess";
  static constexpr const char* BonusContinue = "BonusContinue";
  static constexpr const char* CarBigUpgrade = "CarBigUpgrade";
  static constexpr const char* CarModuleUpgrade = "CarModuleUpgrade";
  static constexpr const char* CarPurchase = "CarPurchase";
  static constexpr const char* ShopFree = "ShopFree";
  static constexpr const char* ShopDiscount = "ShopDiscount";
  static constexpr const char* Trial = "Trial";
  static constexpr const char* interNormalSuccess = "interNormalSuccess";
  static constexpr const char* interBonusSuccess = "interBonusSuccess";
  static constexpr const char* signIn = "SignIn";
  static constexpr const char* OfflineReward = "OfflineReward";
  static constexpr const char* BaoXiang = "HomeBox";
};

enum class AdBannerPosition { BOTTOM = 0, TOP = 1 };

}  // namespace game
