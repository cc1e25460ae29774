/*
 * Builds the parameter lists of the gameplay events and passes them to AnalyticsManager. Levels
 * and item counts are read from Archive during the call, so the archive has to be changed before
 * the event is raised.
 */
#include "game/services/ScreenEvents.h"

#include <string>

#include "game/archive/Archive.h"
#include "game/data/VehicleTables.h"
#include "game/services/AnalyticsManager.h"

namespace game {
namespace {

int MapLevel() { return Archive::TotalPassLevelCount() + 1; }

// Example: a player holding 30 spends 10. Called after the spend, "item_left" is 20; called before
// it, the event would say 30.
void ItemEvent(std::string_view name, int itemId, int count, std::string_view method) {
  const Params p{{"map_level", MapLevel()},
                 {"item_id", itemId},
                 {"item_num", count},
                 {"item_left", Archive::GetItemCount(itemId)},
                 {"method", method}};
  AnalyticsManager::LogEvent(name, p);
}

}  // namespace

void ScreenEvents::AdButtonShow(std::string_view placement) {
  const Params p{{"ad_position", placement}, {"ad_type", "rv"}, {"map_level", MapLevel()}};
  AnalyticsManager::LogEvent("ad_button_show", p);
}

void ScreenEvents::GetCoins(int itemId, int count, std::string_view method) {
  ItemEvent("gt_get_coins", itemId, count, method);
}

void ScreenEvents::CostCoins(int itemId, int count, std::string_view method) {
  ItemEvent("gt_cost_coins", itemId, count, method);
}

void ScreenEvents::CarGrowUp(const CarBean& car) {
  // Car and weapon levels are sent one higher than Archive holds them; the improvement level is
  // sent as held.
  Params p{{"map_level", MapLevel()},
           {"car_id", car.id()},
           {"car_lev", Archive::GetCarLevel(car.id()) + 1},
           {"car_improve_lev", Archive::GetCarGaiLiangLevel(car.id())}};
  const auto& weapons = car.weaponIds();
  // All four parameters are present for every car. With two weapons, car_weapon3_lev and
  // car_weapon4_lev are 0; a fifth weapon would not be reported.
  for (size_t i = 0; i < 4; ++i) {
    const int level = i < weapons.size() ? Archive::GetPlayerWeaponLevel(car.id(), weapons[i]) + 1 : 0;
    p.Add("car_weapon" + std::to_string(i + 1) + "_lev", level);
  }
  AnalyticsManager::LogEvent("gt_car_growup", p);
}

void ScreenEvents::GetCar(int carId, std::string_view method) {
  const Params p{{"map_level", MapLevel()}, {"car_id", carId}, {"method", method}};
  AnalyticsManager::LogEvent("gt_get_car", p);
}

void ScreenEvents::ButtonClick(std::string_view buttonName) {
  const Params p{{"map_level", MapLevel()}, {"button_name", buttonName}};
  AnalyticsManager::LogEvent("gt_all_button_click", p);
}

}  // namespace game
