#pragma once
// The ads facade every screen talks to. An implementation binds it to an ads network and overrides
// what that network supports; the base answers "no ad" everywhere. It lives on a scene object and
// keeps the ad clock: seconds since the last ad success, starting 50 s behind the running time.
#include <functional>
#include <string>

#include "game/services/AdSceneId.h"
#include "platform/core/Component.h"

namespace game {

class AdSdkBase : public engine::Component {
 public:
  using Action = std::function<void()>;

  static constexpr float kInitialAdTime = -50.0f;

  virtual const std::string& placementIdRewardvideo() const { return placementIdRewardvideo_; }
  virtual const std::string& placementIdInterstitial() const { return placementIdInterstitial_; }
  virtual void Init() {}
  virtual void HideBanner(const std::string& placeId) {}
  virtual void LoadRewardVideo(const std::string& placeId) {}
  virtual bool IsRewardedVideoAvailable(const std::string& placeId) { return false; }
  virtual void LoadBanner(const std::string& placeId, AdBannerPosition pos) {}
  virtual void ShowBanner(const std::string& placeId, AdBannerPosition pos) {}
  virtual void LoadInterstitial(const std::string& placeId, Action onFail) {}
  virtual bool IsInterstitialReady(const std::string& placeId) { return false; }
  virtual void ShowInterstitial(const std::string& placeId, Action onSuccess, Action onFail, Action onClose,
                                Action interrupt, Action click) {}
  virtual void ShowRewardedVideo(const std::string& placeId, Action success, Action error, Action close,
                                 Action interrupt, Action click) {}

  // Seconds since the last ad success (negative right after launch).
  double LastAdShowTime() const { return adTimeAccumulate; }

  void Update() override;

  bool isInit = false;
  bool disableInterstitial = false;

 protected:
  std::string placementIdRewardvideo_;
  std::string placementIdInterstitial_;
  float adTimeAccumulate = kInitialAdTime;
};

}  // namespace game
