#pragma once
// The deep-link SDK: a session tells the game which link (if any) opened it; custom events go to
// `analytics/deeplink.jsonl`. The desktop and headless game is never opened from a link, so a
// session reports no link unless a test arranges one.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/AnalyticsEventFile.h"

namespace engine {

// The link that opened the app: the content it points to and its link properties.
struct DeepLink {
  std::string canonicalIdentifier;
  std::string title;
  std::map<std::string, std::string> metadata;
  std::string channel;
  std::string feature;
  // The link's control parameters ("$deeplink_path", "~campaign", ...). A session opened without a
  // link has none.
  std::map<std::string, std::string> controlParams;

  nlohmann::json ObjectJson() const;
  nlohmann::json PropertiesJson() const;
};

class DeepLinkSdk {
 public:
  // `error` is empty on success; `link` has no control parameters when no link opened the app.
  using SessionCallback = std::function<void(const DeepLink& link, const std::string& error)>;

  DeepLinkSdk() : file_("deeplink.jsonl") {}

  void SetDebug() { debug_ = true; }
  bool DebugEnabled() const { return debug_; }
  void SetTrackingEnabled(bool enabled) { tracking_ = enabled; }
  bool TrackingEnabled() const { return tracking_; }

  // Completes on a later frame through the SDK runtime.
  void OpenSession(SessionCallback callback);
  bool SessionOpen() const { return sessionOpen_; }

  // A custom event with its data (values already text).
  void SendEvent(std::string_view name, const EventParams& customData) { file_.Append(name, &customData); }

  // What the next session reports: the app opened from `link`, or failing with `error`.
  void SimulateLaunchLink(DeepLink link) { launchLink_ = std::move(link); }
  void SimulateSessionError(std::string error) { sessionError_ = std::move(error); }

  AnalyticsEventFile& File() { return file_; }
  void Reset();

 private:
  AnalyticsEventFile file_;
  bool debug_ = false;
  bool tracking_ = false;
  bool sessionOpen_ = false;
  std::optional<DeepLink> launchLink_;
  std::string sessionError_;
};

}  // namespace engine
