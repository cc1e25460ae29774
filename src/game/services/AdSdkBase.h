#pragma once
// The ads facade every screen talks to. An implementation binds it to an ads network and overrides
// what that network supports; the base answers "no ad" everywhere. It lives on a scene object and
// keeps the ad clock: seconds since the last ad success, starting 50 s behind the running time.
//
// Screens ask through ShowRewardedVideoWithScene / ShowInterstitialWithScene with a placement name
// (AdSceneId): those log the ad events, count the day's videos and reset the ad clock. The virtual
// Show* calls are the binding's raw operations and take the ad unit id.
#include <functional>
#include <string>
#include <string_view>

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

  // A rewarded video at placement `scene`: `success` once the reward is earned, `fail` (may be
  // empty) when no video can be shown or it fails. A video the player closes before its end runs
  // neither, only `interrupted` when given (a screen that paused for the video resumes there).
  void ShowRewardedVideoWithScene(std::string_view scene, Action success, Action fail,
                                  Action interrupted = nullptr);
  // An interstitial at placement `scene`; `success` (may be empty) once it is shown.
  void ShowInterstitialWithScene(std::string_view scene, Action success);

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
