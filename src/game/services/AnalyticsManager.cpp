#include "game/services/AnalyticsManager.h"

#include <exception>

#include "game/services/BranchIOManager.h"
#include "game/services/BrioManager.h"
#include "game/services/FireBaseManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/tween/Tweens.h"

namespace game {

void AnalyticsManager::Init() {
  engine::SdkRuntime::Instance().GameAnalytics().Initialize();
  // Running time is wall time of the run, so pauses and slow motion (time scale) do not stretch it.
  if (runTimeReport_.IsActive()) return;
  runTimeReport_ = engine::Tweens::Repeat(gameObject(), kRunTimeInterval, -1, [] {
                     const Params params{{"time", 30}};
                     LogEvent("Event_GameRunTime", &params);
                   }).SetUnscaled();
}

void AnalyticsManager::LogEvent(std::string_view name, const Params* paras) {
  // One guard for all three: a sink that throws also skips the sinks after it for this event.
  try {
    FireBaseManager::LogEvent(name, paras);
    BrioManager::Singleton().LogEvent(name, paras);
    BranchIOManager::LogEvent(name, paras);
  } catch (const std::exception& e) {
    engine::Log::Errorf("analytics: event {} stopped at a failing sink: {}", name, e.what());
  } catch (...) {
    engine::Log::Errorf("analytics: event {} stopped at a failing sink", name);
  }
}

}  // namespace game
