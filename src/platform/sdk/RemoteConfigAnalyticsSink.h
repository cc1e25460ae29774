#pragma once
// Analytics of the remote-configuration service: events go to `analytics/remote_config.jsonl`.
#include <string_view>

#include "platform/sdk/AnalyticsEventFile.h"

namespace engine {

class RemoteConfigAnalyticsSink {
 public:
  RemoteConfigAnalyticsSink() : file_("remote_config.jsonl") {}

  void LogEvent(std::string_view name) { file_.Append(name, nullptr); }
  void LogEvent(std::string_view name, const EventParams& params) { file_.Append(name, &params); }

  AnalyticsEventFile& File() { return file_; }
  void Reset() { file_.Reset(); }

 private:
  AnalyticsEventFile file_;
};

}  // namespace engine
