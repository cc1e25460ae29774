#pragma once
// Sink of the partner analytics library, reached through the platform bridge. The library's entry
// object is fetched once, when the manager is first used.
#include <string_view>

#include "game/core/SingletonBase.h"
#include "game/services/AnalyticsValue.h"

namespace engine {
class PartnerAnalyticsBridge;
}

namespace game {

class BrioManager : public SingletonBase<BrioManager> {
 public:
  // With a map every value goes as its text; without one the event goes by its name alone.
  void LogEvent(std::string_view name, const Params* paras);

  // The library's entry object; null when the bridge could not reach it (events are then dropped).
  engine::PartnerAnalyticsBridge* analyticMgr = nullptr;

 private:
  friend class SingletonBase<BrioManager>;
  BrioManager();
};

}  // namespace game
