#pragma once
// The facade for desktop runs and tests: every rewarded video is available and every ad request
// succeeds at once (success, then close). Interstitials are never reported ready. AdSdkManager never
// picks it by itself; install it with AdSdkManager::SetInstance.
#include "game/services/AdSdkBase.h"

namespace game {

class EditorAdManager : public AdSdkBase {
 public:
  void Init() override {}
  bool IsRewardedVideoAvailable(const std::string& placeId) override { return true; }
  void ShowRewardedVideo(const std::string& placeId, Action success, Action error, Action close,
                         Action interrupt, Action click) override;
  void ShowInterstitial(const std::string& placeId, Action onSuccess, Action onFail, Action onClose,
                        Action interrupt, Action click) override;
};

}  // namespace game
