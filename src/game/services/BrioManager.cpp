/*
 * Forwards events to the partner bridge, whose pointer the constructor fetches and LogEvent checks
 * before use.
 */
#include "game/services/BrioManager.h"

#include "platform/sdk/PartnerAnalyticsBridge.h"

namespace game {

BrioManager::BrioManager() : analyticMgr(engine::PartnerAnalyticsBridge::GetInstance()) {}

void BrioManager::LogEvent(std::string_view name, const Params* paras) {
  if (!analyticMgr) return;
  if (!paras) {
    analyticMgr->UserBehaviorStatistics(name);
    return;
  }
  // An empty map still takes this path; only a null one sends the bare name.
  engine::EventParams map;
  map.reserve(paras->size());
  for (const auto& [key, value] : *paras) map.emplace_back(key, value.ToText());
  analyticMgr->UserBehaviorStatistics(name, map);
}

}  // namespace game
