#include "game/services/RewardedVideo.h"

#include <string_view>

#include "game/services/AdSdkManager.h"

namespace game {

namespace {

// The facade's request with a cancel path, where it has one; the plain form reports only success
// and failure, so a video closed early is never answered.
template <class Ads>
constexpr bool kHasCancel = requires(Ads& ads, std::string_view scene, AdSdkBase::Action a) {
  ads.ShowRewardedVideoWithScene(scene, a, a, a);
};

template <class Ads>
void Request(Ads& ads, const char* placement, AdSdkBase::Action success, AdSdkBase::Action fail) {
  if constexpr (kHasCancel<Ads>) {
    AdSdkBase::Action cancel = fail;
    ads.ShowRewardedVideoWithScene(placement, std::move(success), std::move(fail), std::move(cancel));
  } else {
    ads.ShowRewardedVideoWithScene(placement, std::move(success), std::move(fail));
  }
}

}  // namespace

bool RewardedVideo::ReportsCancel() { return kHasCancel<AdSdkBase>; }

void RewardedVideo::Show(const char* placement, Action rewarded, Action notRewarded) {
  auto state = std::make_shared<State>();
  state->onRewarded = std::move(rewarded);
  state->onNotRewarded = std::move(notRewarded);
  Request(
      AdSdkManager::Instance(), placement, [state] { Succeed(state); }, [state] { Fail(state); });
}

void RewardedVideo::Succeed(const std::shared_ptr<State>& state) {
  if (state->rewarded) return;
  state->rewarded = true;
  // A handler may start another request; this one's handlers are done either way.
  Action handler = std::move(state->onRewarded);
  state->onNotRewarded = nullptr;
  if (handler) handler();
}

void RewardedVideo::Fail(const std::shared_ptr<State>& state) {
  if (state->rewarded || state->notRewarded) return;
  state->notRewarded = true;
  Action handler = state->onNotRewarded;
  if (handler) handler();
}

}  // namespace game
