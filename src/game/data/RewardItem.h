#pragma once
// A reward as it is paid: one item and a concrete amount (item 1 is diamonds, item 2 coins).

namespace game {

struct RewardItem {
  int itemId = 0;
  int count = 0;

  bool operator==(const RewardItem&) const = default;
};

}  // namespace game
