#pragma once
// The analytics events that screens raise around the economy and the ad buttons, with their
// parameters, in one place. "map_level" is always the number of the level being played
// (levels passed + 1), read when the event is logged.
#include <string_view>

#include "game/services/AnalyticsValue.h"

namespace game {

struct CarBean;

class ScreenEvents {
 public:
  // An ad button came into view (rewarded-video placement `placement`).
  static void AdButtonShow(std::string_view placement);
  // A grant: `count` of item `itemId` for `method`; "item_left" is the count after it.
  static void GetCoins(int itemId, int count, std::string_view method);
  // A spend: `count` of item `itemId` for `method`; "item_left" is the count after it.
  static void CostCoins(int itemId, int count, std::string_view method);
  // A car grew (level, improvement or a module): its displayed level, improve level and the first
  // four modules' displayed levels (0 for a slot the car does not have).
  static void CarGrowUp(const CarBean& car);
  // A car became the player's; `method` "bluePrint", "gem" or "ads".
  static void GetCar(int carId, std::string_view method);
  // The garage ("car"), the shop ("shop") or the module window ("module") was chosen.
  static void ButtonClick(std::string_view buttonName);
};

}  // namespace game
