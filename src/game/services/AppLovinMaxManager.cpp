/*
 * Links game-side requests for rewarded and interstitial ads to the events of the network
 * singleton. Init copies the settings, and the network's initialised callback then installs the
 * listeners and starts the first load of both kinds. A show call stores the caller's actions in
 * members, and the listeners run them when the network reports what happened. The stored close
 * actions also start the next load, so a later request can find an ad ready. Listeners and delayed
 * calls hold handles instead of plain pointers, so an event that arrives after the object is gone
 * does nothing.
 */
#include "game/services/AppLovinMaxManager.h"

#include "game/services/AdVideoPresenter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

engine::AdNetwork& Network() { return engine::AdNetwork::Instance(); }

// Runs a pending action and forgets it. It is taken out first, so an action that starts a new
// request keeps the actions of that request.
void RunOnce(AdSdkBase::Action& pending) {
  AdSdkBase::Action action = std::move(pending);
  // Moving alone does not promise an empty source, so the slot is cleared explicitly before the
  // action runs.
  pending = nullptr;
  if (action) action();
}

// Runs a pending action that stays set. A copy runs, so it may replace itself.
void RunKept(const AdSdkBase::Action& pending) {
  if (AdSdkBase::Action action = pending) action();
}

// A network listener that reaches the binding only while it exists.
template <class F>
engine::AdFormatEvents::Listener To(AppLovinMaxManager* binding, F f) {
  return [self = engine::Handle<AppLovinMaxManager>(binding), f](const std::string&) {
    if (AppLovinMaxManager* b = self.Get()) f(*b);
  };
}

}  // namespace

void AppLovinMaxManager::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

void AppLovinMaxManager::Init() {
  engine::Log::Info("AppLovinMaxManager init..");
  if (isInit) return;
  const auto& dataDir = engine::SdkRuntime::Instance().DataDirectory();
  const engine::AdNetworkSettings settings =
      dataDir.empty()
          ? engine::AdNetworkSettings::Defaults("")
          : engine::AdNetworkSettings::LoadOrCreate(engine::AdNetworkSettings::DefaultPath(dataDir));
  app_key = settings.sdkKey;
  // Both rewarded ids come from one setting, while the interstitial ids come from two. The
  // placement getters return the _android members.
  placementId_rewardvideo_android = settings.rewardedAdUnit;
  placementId_rewardvideo_ios = settings.rewardedAdUnit;
  placementId_interstitial_android = settings.interstitialAdUnit;
  placementId_interstitial_ios = settings.interstitialAdUnitIos;

  engine::AdNetwork& network = Network();
  network.Configure(settings);
  network.SetPresenter(&AdVideoPresenter::Instance());
  // Set before Initialize, so a network that finishes at once still finds the callback.
  network.onInitialized = [self = engine::Handle<AppLovinMaxManager>(this)] {
    if (AppLovinMaxManager* b = self.Get()) {
      b->InitializeInterstitialAds();
      b->InitializeRewardedAds();
    }
  };
  network.SetSdkKey(app_key);
  network.Initialize();
}

// Listeners are assigned, not added, so running this again replaces them and no event is answered
// twice.
void AppLovinMaxManager::InitializeRewardedAds() {
  engine::AdFormatEvents& events = Network().rewardedEvents;
  events.loaded = nullptr;
  events.displayed = nullptr;
  events.revenuePaid = nullptr;
  events.loadFailed = To(this, [](AppLovinMaxManager& b) { RunOnce(b.onRewardError); });
  events.displayFailed = To(this, [](AppLovinMaxManager& b) { RunOnce(b.onRewardError); });
  events.clicked = To(this, [](AppLovinMaxManager& b) { RunOnce(b.onRewardClick); });
  // The flag is set before the success action runs. The hidden listener reads it later to tell a
  // watched video from an interrupted one.
  events.rewardReceived = To(this, [](AppLovinMaxManager& b) {
    b.rewardEarned_ = true;
    RunKept(b.onGetReward);
  });
  events.hidden = To(this, [](AppLovinMaxManager& b) {
    // The request is over: its error and click actions must not answer a later load or tap.
    b.onRewardError = nullptr;
    b.onRewardClick = nullptr;
    // A video closed early runs interrupt, then close. One that earned its reward has already run
    // success, so only close follows here.
    if (!b.rewardEarned_) RunOnce(b.onRewardInterrupt);
    RunKept(b.onRewardClose);
  });
  LoadRewardVideo(placementIdRewardvideo());
}

void AppLovinMaxManager::InitializeInterstitialAds() {
  engine::AdFormatEvents& events = Network().interstitialEvents;
  events.loaded = nullptr;
  // Failure stays set because one request can meet several failed loads, and each of them has to
  // schedule the next attempt.
  events.loadFailed = To(this, [](AppLovinMaxManager& b) { RunKept(b.onInterstitialFail); });
  events.displayFailed = To(this, [](AppLovinMaxManager& b) { RunKept(b.onInterstitialFail); });
  events.displayed = To(this, [](AppLovinMaxManager& b) { RunOnce(b.onInterstitialSuccess); });
  events.clicked = To(this, [](AppLovinMaxManager& b) { RunOnce(b.onInterstitialClick); });
  events.hidden = To(this, [](AppLovinMaxManager& b) { RunOnce(b.onInterstitialClose); });
  LoadInterstitial(placementIdInterstitial(), nullptr);
}

bool AppLovinMaxManager::IsRewardedVideoAvailable(const std::string& placeId) {
  return Network().IsRewardedAdReady(placeId);
}

void AppLovinMaxManager::LoadRewardVideo(const std::string& placeId) {
  // A ready ad is kept; the network is asked only when there is none for this placement.
  if (!Network().IsRewardedAdReady(placeId)) Network().LoadRewardedAd(placeId);
}

void AppLovinMaxManager::ShowRewardedVideo(const std::string& placeId, Action success, Action error,
                                           Action close, Action interrupt, Action click) {
  onGetReward = nullptr;
  onRewardError = nullptr;
  onRewardClose = nullptr;
  if (Network().IsRewardedAdReady(placeId)) {
    const engine::Handle<AppLovinMaxManager> self(this);
    onRewardClick = std::move(click);
    onRewardInterrupt = std::move(interrupt);
    onGetReward = std::move(success);
    // A display failure runs the caller's error action and then shows the same placement again.
    // RunOnce has already emptied the slot by then, so a second failure finds no action and the
    // retry cannot loop.
    onRewardError = [error = std::move(error), placeId] {
      if (error) error();
      Network().ShowRewardedAd(placeId);
    };
    // The caller's close action runs first and may itself start a new request, which replaces this
    // member. RunKept works on a copy, so the rest of this action still completes and loads the
    // next video.
    onRewardClose = [self, close = std::move(close), placeId] {
      if (close) close();
      if (AppLovinMaxManager* b = self.Get()) b->LoadRewardVideo(placeId);
    };
    // Cleared before showing, or a reward from the previous video would hide an interruption of
    // this one.
    rewardEarned_ = false;
    Network().ShowRewardedAd(placeId);
    return;
  }
  // With nothing ready, the caller gets error and close before this call returns, and a load is
  // started for a later request.
  if (error) error();
  if (close) close();
  LoadRewardVideo(placeId);
}

void AppLovinMaxManager::LoadInterstitial(const std::string& placeId, Action) {
  if (disableInterstitial || Network().IsInterstitialReady(placeId)) return;
  Network().LoadInterstitial(placeId);
}

bool AppLovinMaxManager::IsInterstitialReady(const std::string& placeId) {
  return Network().IsInterstitialReady(placeId);
}

void AppLovinMaxManager::ShowInterstitial(const std::string& placeId, Action onSuccess, Action onFail,
                                          Action onClose, Action interrupt, Action click) {
  if (disableInterstitial) {
    // Close still runs while interstitials are disabled, so a caller that continues from its close
    // action is not left waiting. Neither success nor failure is reported.
    if (onClose) onClose();
    return;
  }
  const engine::Handle<AppLovinMaxManager> self(this);
  onInterstitialSuccess = nullptr;
  onInterstitialClose = nullptr;
  // Installed before the readiness check, because the load started at the end of this method can
  // fail too. Each failure runs onFail and schedules another load after kInterstitialRetryDelay, 5
  // seconds. onFail is copied, not moved, since the path without a ready ad calls it directly.
  onInterstitialFail = [self, onFail, placeId] {
    if (onFail) onFail();
    if (AppLovinMaxManager* b = self.Get()) {
      engine::Tweens::DelayedCall(b->gameObject(), kInterstitialRetryDelay, [self, placeId] {
        if (AppLovinMaxManager* again = self.Get()) again->LoadInterstitial(placeId, nullptr);
      });
    }
  };
  if (Network().IsInterstitialReady(placeId)) {
    onInterstitialClick = std::move(click);
    onInterstitialInterrupt = std::move(interrupt);
    onInterstitialSuccess = std::move(onSuccess);
    onInterstitialClose = [self, onClose = std::move(onClose), placeId] {
      if (onClose) onClose();
      if (AppLovinMaxManager* b = self.Get()) b->LoadInterstitial(placeId, nullptr);
    };
    Network().ShowInterstitial(placeId);
    return;
  }
  if (onFail) onFail();
  if (onClose) onClose();
  LoadInterstitial(placeId, nullptr);
}

}  // namespace game
