#pragma once
// Ids of the game's events. Plain ints (not an enum) because item events are computed:
// ItemCountChangeBaseId + item id.
#include <cstdint>

namespace game {

struct EventID {
  static constexpr int TopWindowUpdate = 888;
  static constexpr int HUD1WindowCloseAnimationCmp = 997;
  static constexpr int HUD1WindowOpen = 998;
  static constexpr int HUD1WindowClose = 999;
  static constexpr int WindowOpen = 1000;
  static constexpr int WindowClose = 1002;
  static constexpr int WindowCloseAnimationCmp = 1003;
  static constexpr int WindowOpenAnimationCmp = 1004;
  static constexpr int HostStartTransfotmToRobot = 2000;
  static constexpr int HostEndTransfotmToRobot = 2001;
  static constexpr int HostAccelerate = 2003;
  static constexpr int HostAccelerateEnd = 2004;
  static constexpr int HostDead = 2005;
  static constexpr int HostRankChange = 2006;
  static constexpr int HostMileageChange = 2007;
  static constexpr int HostHPChange = 2008;
  static constexpr int HostEnergyChange = 2009;
  static constexpr int HostDeadBefore = 2010;
  static constexpr int PlayerWeaponUpgrade = 2020;
  static constexpr int ItemCountChangeBaseId = INT32_MIN;
  static constexpr int DiamondChange = INT32_MIN + 1;
  static constexpr int CoinChange = INT32_MIN + 2;
  static constexpr int StarChange = 2102;
  static constexpr int GetDuanWeiReward = 2200;
  static constexpr int RedDotDataChange = 2201;
  static constexpr int MainWindowPageChange = 2300;

  // The change event of an item. The sum wraps like 32-bit arithmetic, so every item id maps to one
  // id (the unsigned detour keeps the addition free of signed overflow).
  static constexpr int ItemCountChange(int itemId) {
    return static_cast<int>(static_cast<std::uint32_t>(ItemCountChangeBaseId) +
                            static_cast<std::uint32_t>(itemId));
  }
};

static_assert(EventID::ItemCountChange(1) == EventID::DiamondChange);
static_assert(EventID::ItemCountChange(2) == EventID::CoinChange);
static_assert(EventID::ItemCountChange(7) == -2147483641);

}  // namespace game
