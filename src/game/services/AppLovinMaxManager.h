#pragma once
// The ads facade bound to the ads network (the local network of platform/sdk): initialises it with
// the SDK key, keeps one rewarded video and one interstitial loaded, shows them, and turns the
// network's events into the facade's success, error, close, interrupt and click actions. The key
// and the ad unit ids come from the ads settings (`<data dir>/ads.json`). Banners are not served.
//
// Pending actions belong to the last request; a new request replaces them. A rewarded video that
// fails to display asks the network once more; one that is closed before its end runs the
// interrupt action (and no success). The object survives scene loads.
#include <string>

#include "game/services/AdSdkBase.h"

namespace game {

class AppLovinMaxManager : public AdSdkBase {
 public:
  static constexpr float kInterstitialRetryDelay = 5.0f;  // seconds after a failure before loading again

  void Awake() override;

  const std::string& placementIdRewardvideo() const override { return placementId_rewardvideo_android; }
  const std::string& placementIdInterstitial() const override { return placementId_interstitial_android; }

  // Reads the ads settings and starts the network; every call starts it again.
  void Init() override;
  bool IsRewardedVideoAvailable(const std::string& placeId) override;
  void LoadRewardVideo(const std::string& placeId) override;
  void ShowRewardedVideo(const std::string& placeId, Action success, Action error, Action close,
                         Action interrupt, Action click) override;
  void LoadInterstitial(const std::string& placeId, Action onFail) override;
  bool IsInterstitialReady(const std::string& placeId) override;
  void ShowInterstitial(const std::string& placeId, Action onSuccess, Action onFail, Action onClose,
                        Action interrupt, Action click) override;

  std::string app_key;
  std::string placementId_rewardvideo_android;
  std::string placementId_rewardvideo_ios;
  std::string placementId_interstitial_android;
  std::string placementId_interstitial_ios;

  Action onRewardClick;
  Action onRewardInterrupt;
  Action onGetReward;
  Action onRewardClose;
  Action onRewardError;
  Action onInterstitialClick;
  Action onInterstitialInterrupt;
  Action onInterstitialFail;
  Action onInterstitialSuccess;
  Action onInterstitialClose;

 private:
  void InitializeInterstitialAds();
  void InitializeRewardedAds();

  bool rewardEarned_ = false;  // the running video reached its end
};

}  // namespace game
