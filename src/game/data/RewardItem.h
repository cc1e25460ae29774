#pragma once
// A reward as it is paid: one item and a concrete amount. Items 1 and 2 are the two currencies,
// diamonds and coins; every other id is a row of the item table.

namespace game {

struct RewardItem {
  static constexpr int kDiamondItemId = 1;
  static constexpr int kCoinItemId = 2;

  int itemId = 0;
  int count = 0;

  bool operator==(const RewardItem&) const = default;
};

}  // namespace game
