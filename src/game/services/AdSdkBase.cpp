#include "game/services/AdSdkBase.h"

#include <memory>

#include "game/archive/Archive.h"
#include "game/services/AnalyticsManager.h"
#include "platform/core/Handle.h"
#include "platform/core/Time.h"

namespace game {

namespace {

constexpr const char* kRewarded = "rv";
constexpr const char* kInterstitial = "inter";

// Sends one ad event with the placement, the ad kind and the player's level. The parameters are
// taken when the event is sent, so a level passed meanwhile shows.
void LogAdEvent(const char* name, const std::string& scene, const char* type) {
  const Params params{
      {"ad_position", scene}, {"ad_type", type}, {"map_level", Archive::TotalPassLevelCount() + 1}};
  AnalyticsManager::LogEvent(name, params);
}

}  // namespace

void AdSdkBase::Update() { adTimeAccumulate += engine::Time::deltaTime(); }

void AdSdkBase::ShowRewardedVideoWithScene(std::string_view sceneName, Action success, Action fail,
                                           Action interrupted) {
  const std::string scene(sceneName);
  LogAdEvent("ad_button_click", scene, kRewarded);
  if (IsRewardedVideoAvailable(placementIdRewardvideo())) LogAdEvent("ad_play", scene, kRewarded);
  // The facade may be gone by the time the network answers (a new run in tests).
  const engine::Handle<AdSdkBase> self(this);
  // The binding keeps its success action set after it ran, so a network that reports the reward
  // again would pay and count the same video twice: one request pays once.
  auto paid = std::make_shared<bool>(false);
  ShowRewardedVideo(
      placementIdRewardvideo(),
      [self, scene, success, paid] {
        if (*paid) return;
        *paid = true;
        LogAdEvent("ad_success", scene, kRewarded);
        Archive::AddDayAdCount();
        if (AdSdkBase* ads = self.Get()) ads->adTimeAccumulate = 0;
        if (success) success();
      },
      [scene, fail] {
        LogAdEvent("ad_fail", scene, kRewarded);
        if (fail) fail();
      },
      nullptr,
      [scene, interrupted] {
        LogAdEvent("ad_interrupt", scene, kRewarded);
        if (interrupted) interrupted();
      },
      [scene] { LogAdEvent("ad_click", scene, kRewarded); });
}

void AdSdkBase::ShowInterstitialWithScene(std::string_view sceneName, Action success) {
  const std::string scene(sceneName);
  LogAdEvent("ad_button_click", scene, kInterstitial);
  if (IsInterstitialReady(placementIdInterstitial())) LogAdEvent("ad_play", scene, kInterstitial);
  const engine::Handle<AdSdkBase> self(this);
  ShowInterstitial(
      placementIdInterstitial(),
      [self, scene, success] {
        LogAdEvent("ad_success", scene, kInterstitial);
        if (AdSdkBase* ads = self.Get()) ads->adTimeAccumulate = 0;
        if (success) success();
      },
      [scene] { LogAdEvent("ad_fail", scene, kInterstitial); }, nullptr,
      [scene] { LogAdEvent("ad_interrupt", scene, kInterstitial); },
      [scene] { LogAdEvent("ad_click", scene, kInterstitial); });
}

}  // namespace game
