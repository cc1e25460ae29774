/*
 * Fills the inherited placement ids from the ads settings and marks the facade initialised.
 * Without a data directory there is no path to read from, so the settings keep their built-in
 * defaults.
 */
#include "game/services/LocalAdSdk.h"

#include "platform/core/Log.h"
#include "platform/sdk/SdkRuntime.h"

namespace game {

void LocalAdSdk::Init() {
  const auto& dataDir = engine::SdkRuntime::Instance().DataDirectory();
  settings_ = dataDir.empty()
                  ? engine::AdNetworkSettings{}
                  : engine::AdNetworkSettings::Load(engine::AdNetworkSettings::DefaultPath(dataDir));
  placementIdRewardvideo_ = settings_.rewardedAdUnit;
  placementIdInterstitial_ = settings_.interstitialAdUnit;
  isInit = true;
  engine::Log::Infof("ads: local network, rewarded unit {}, interstitial unit {}", placementIdRewardvideo_,
                     placementIdInterstitial_);
}

}  // namespace game
