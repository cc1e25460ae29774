#pragma once
// The partner analytics library's entry object (on the phone, a Java object reached through the
// native bridge). Ready as soon as it is asked for; events go to `analytics/partner.jsonl`.
#include <string_view>

#include "platform/sdk/AnalyticsEventFile.h"

namespace engine {

class PartnerAnalyticsBridge {
 public:
  // The library's shared instance; never null here (a bridge that cannot reach the library would
  // return null, and callers then drop their events).
  static PartnerAnalyticsBridge* GetInstance();

  PartnerAnalyticsBridge() : file_("partner.jsonl") {}

  // The library's two statistics calls: the name alone, or the name with a string map.
  void UserBehaviorStatistics(std::string_view name) { file_.Append(name, nullptr); }
  void UserBehaviorStatistics(std::string_view name, const EventParams& map) { file_.Append(name, &map); }

  AnalyticsEventFile& File() { return file_; }
  void Reset() { file_.Reset(); }

 private:
  AnalyticsEventFile file_;
};

}  // namespace engine
