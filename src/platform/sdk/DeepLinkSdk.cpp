/*
 * Splits a link into two JSON objects and opens sessions through the SdkRuntime queue, with the
 * link and error copied at the call.
 */
#include "platform/sdk/DeepLinkSdk.h"

#include "platform/sdk/SdkRuntime.h"

namespace engine {

nlohmann::json DeepLink::ObjectJson() const {
  return {{"canonicalIdentifier", canonicalIdentifier}, {"title", title}, {"metadata", metadata}};
}

nlohmann::json DeepLink::PropertiesJson() const {
  return {{"channel", channel}, {"feature", feature}, {"controlParams", controlParams}};
}

void DeepLinkSdk::OpenSession(SessionCallback callback) {
  DeepLink link = launchLink_.value_or(DeepLink{});
  std::string error = sessionError_;
  SdkRuntime::Instance().Post(
      [this, callback = std::move(callback), link = std::move(link), error = std::move(error)] {
        // Set before the callback so that SessionOpen() already agrees with the reported error
        // inside it; a failure also clears the flag of an earlier session.
        sessionOpen_ = error.empty();
        if (callback) callback(link, error);
      });
}

void DeepLinkSdk::Reset() {
  file_.Reset();
  debug_ = false;
  tracking_ = false;
  sessionOpen_ = false;
  launchLink_.reset();
  sessionError_.clear();
}

}  // namespace engine
