#pragma once
// The local ads network: the mediation SDK the game's ads binding talks to. It serves one rewarded
// ad unit and one interstitial unit (and the interstitial unit of the other platform), keeps at
// most one ad of each format loaded and shows one ad at a time. Its behaviour comes from
// AdNetworkSettings: a load answers after `loadSeconds` and brings an ad with the format's fill
// chance; showing a ready ad fails with `displayFailureRate` (the ad stays loaded); a shown ad runs
// for its length and then ends by itself, or earlier when the player closes it. A rewarded video
// earns its reward only by running to its end. Chances are drawn from the game's seeded generator,
// and only when they are strictly between 0 and 1, so the default network draws nothing.
//
// Time is unscaled: the network advances in the input phase of every frame, just before the SDK
// runtime delivers completions, and every event reaches its listener through that runtime on the
// main thread, never inside the call that caused it.
//
// What the player sees is drawn by a presenter the game installs. Without one, ads run unseen.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/sdk/AdNetworkSettings.h"

namespace engine {

enum class AdFormat { Rewarded, Interstitial };

// Listeners of one ad format's events; each gets the ad unit id. Unset ones are skipped.
struct AdFormatEvents {
  using Listener = std::function<void(const std::string& adUnit)>;
  Listener loaded;
  Listener loadFailed;
  Listener displayed;
  Listener displayFailed;
  Listener clicked;
  Listener hidden;
  Listener rewardReceived;  // rewarded only
  Listener revenuePaid;     // rewarded only
};

// Draws a running ad. The network tells it when an ad starts, how long is left, and when it ends.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // False when the ad cannot be drawn: the show then fails as a display failure.
  virtual bool Present(AdFormat format, double seconds) = 0;
  // Once per frame while the ad runs.
  virtual void Progress(double secondsLeft) {}
  // The ad ended: it ran to its end or was closed.
  virtual void Dismiss() = 0;
};

class AdNetwork {
 public:
  static AdNetwork& Instance();
  // Just before the SDK runtime's delivery, so events of a frame's advance arrive in that frame.
  static constexpr int kAdvanceOrder = 999;

  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // Replaces the settings; ads loaded or loading for units that are no longer served are dropped.
  void Configure(AdNetworkSettings settings);
  const AdNetworkSettings& settings() const { return settings_; }

  // ---- the SDK's operations ----
  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  // Calls `onInitialized` (through the runtime) once the key is accepted; a key that is not the
  // configured one is logged and the network stays off.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  std::function<void()> onInitialized;

  bool IsRewardedAdReady(const std::string& adUnit) const { return IsReady(AdFormat::Rewarded, adUnit); }
  void LoadRewardedAd(const std::string& adUnit) { Load(AdFormat::Rewarded, adUnit); }
  void ShowRewardedAd(const std::string& adUnit) { Show(AdFormat::Rewarded, adUnit); }
  bool IsInterstitialReady(const std::string& adUnit) const {
    return IsReady(AdFormat::Interstitial, adUnit);
  }
  void LoadInterstitial(const std::string& adUnit) { Load(AdFormat::Interstitial, adUnit); }
  void ShowInterstitial(const std::string& adUnit) { Show(AdFormat::Interstitial, adUnit); }

  AdFormatEvents rewardedEvents;
  AdFormatEvents interstitialEvents;

  // ---- the running ad, for the presenter ----
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
  AdPresenter* presenter() const { return presenter_; }
  bool IsShowing() const { return showing_.active; }
  AdFormat showingFormat() const { return showing_.format; }
  double SecondsLeft() const { return showing_.active ? showing_.secondsLeft : 0.0; }
  // The player closes the running ad. A rewarded video closed before its end earns nothing.
  void CloseAd();
  // The player taps the running ad.
  void ClickAd();

  // One step of the network's clock; the frame loop calls it with the unscaled frame time.
  void Advance(double seconds);
  // Back to the start: default settings, nothing loaded or running, no listeners, no presenter;
  // events already on their way are dropped. Engine::Reset calls it.
  void Reset();

 private:
  AdNetwork();

  enum class SlotState { Empty, Loading, Ready };
  struct Slot {
    std::string adUnit;
    SlotState state = SlotState::Empty;
    double loadLeft = 0.0;
  };
  struct Running {
    bool active = false;
    AdFormat format = AdFormat::Rewarded;
    std::string adUnit;
    double secondsLeft = 0.0;
  };
  using EventField = AdFormatEvents::Listener AdFormatEvents::*;

  bool Serves(AdFormat format, const std::string& adUnit) const;
  Slot& SlotFor(AdFormat format, const std::string& adUnit);
  bool IsReady(AdFormat format, const std::string& adUnit) const;
  void Load(AdFormat format, const std::string& adUnit);
  void Show(AdFormat format, const std::string& adUnit);
  void End(bool playedThrough);
  double Fill(AdFormat format) const;
  // A chance drawn from the game's generator; 0 and 1 need no draw.
  static bool Roll(double chance);
  void Post(AdFormat format, EventField event, const std::string& adUnit);

  AdNetworkSettings settings_;
  std::string sdkKey_;
  bool initialized_ = false;
  Slot rewarded_;
  Slot interstitial_;
  Slot interstitialIos_;
  Running showing_;
  AdPresenter* presenter_ = nullptr;
  std::uint64_t generation_ = 0;  // events posted before a Reset are dropped
};

}  // namespace engine
