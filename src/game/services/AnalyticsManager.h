#pragma once
// The one entry point of analytics events. Every event goes to the three sinks in a fixed order:
// the remote-configuration service's analytics, the partner library, the deep-link SDK. A sink
// that fails ends that event's fan-out without the caller noticing. One per run, on a scene object
// of the start scene (a second one is destroyed); it also reports the running time every 30 s.
#include <string_view>

#include "game/core/SingletonBehaviour.h"
#include "game/services/AnalyticsValue.h"
#include "platform/tween/Tween.h"

namespace game {

class AnalyticsManager : public SingletonBehaviour<AnalyticsManager> {
 public:
  static constexpr float kRunTimeInterval = 30.0f;  // seconds of running time between reports

  // Starts the game-analytics SDK and the running-time report, which lives as long as this object.
  void Init();

  // `paras` null: an event without a parameter map.
  static void LogEvent(std::string_view name, const Params* paras);
  static void LogEvent(std::string_view name, const Params& paras) { LogEvent(name, &paras); }
  static void LogEvent(std::string_view name) { LogEvent(name, nullptr); }

 private:
  engine::Tween runTimeReport_;
};

}  // namespace game
