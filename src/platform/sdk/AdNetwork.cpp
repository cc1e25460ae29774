/*
 * Runs ad loads and one shown ad on countdowns that Advance moves, and queues their events on the
 * SDK runtime. A slot goes from Empty to Loading in Load, to Ready or back to Empty in Advance,
 * and to Empty once Show succeeds. The shown ad is kept apart in showing_, so its unit can load
 * again while it runs. Configure must have named the units, and the callback queued by Initialize
 * must have run, before loads and shows are accepted.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkRuntime.h"

namespace engine {

namespace {
// Frame times such as 1/60 add up to just under a whole duration.
constexpr double kTimeEpsilon = 1e-6;

const char* FormatName(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }
}  // namespace

AdNetwork& AdNetwork::Instance() {
  // Never destroyed, like the runtime that delivers its events.
  static AdNetwork* network = new AdNetwork();
  return *network;
}

AdNetwork::AdNetwork() {
  // The callback's own delta is ignored in favour of the unscaled one.
  Engine::AddFrameCallback(FramePhase::Input, kAdvanceOrder,
                           [this](float) { Advance(Time::unscaledDeltaTime()); });
  Engine::AddResetListener([this] { Reset(); });
}

void AdNetwork::Configure(AdNetworkSettings settings) {
  settings_ = std::move(settings);
  auto rebind = [](Slot& slot, const std::string& adUnit) {
    // An unchanged unit keeps its ad and its remaining load time; a new loadSeconds applies from
    // the next Load. An ad already running is not touched.
    if (slot.adUnit == adUnit) return;
    slot = Slot{};
    slot.adUnit = adUnit;
  };
  rebind(rewarded_, settings_.rewardedAdUnit);
  rebind(interstitial_, settings_.interstitialAdUnit);
  rebind(interstitialIos_, settings_.interstitialAdUnitIos);
}

void AdNetwork::Initialize() {
  // The empty check stands apart because unconfigured settings hold an empty key too, and the
  // comparison alone would let it through.
  if (sdkKey_.empty() || sdkKey_ != settings_.sdkKey) {
    Log::Error("ads: the SDK key is not the one in the ads settings; the network stays off");
    return;
  }
  const std::uint64_t generation = generation_;
  SdkRuntime::Instance().Post([this, generation] {
    if (generation != generation_) return;
    // Set on delivery, not in Initialize: a Load made before then is answered with loadFailed.
    initialized_ = true;
    if (onInitialized) {
      auto listener = onInitialized;
      listener();
    }
  });
}

bool AdNetwork::Serves(AdFormat format, const std::string& adUnit) const {
  // Unconfigured slots have an empty unit, which an empty request would otherwise match.
  if (adUnit.empty()) return false;
  if (format == AdFormat::Rewarded) return adUnit == rewarded_.adUnit;
  return adUnit == interstitial_.adUnit || adUnit == interstitialIos_.adUnit;
}

// Expects a unit that Serves accepted; any other interstitial id would land in interstitial_.
// IsReady must choose in the same order, or it would report on a different slot than Show empties.
AdNetwork::Slot& AdNetwork::SlotFor(AdFormat format, const std::string& adUnit) {
  if (format == AdFormat::Rewarded) return rewarded_;
  return adUnit == interstitialIos_.adUnit ? interstitialIos_ : interstitial_;
}

bool AdNetwork::IsReady(AdFormat format, const std::string& adUnit) const {
  if (!initialized_ || !Serves(format, adUnit)) return false;
  const Slot& slot = format == AdFormat::Rewarded        ? rewarded_
                     : adUnit == interstitialIos_.adUnit ? interstitialIos_
                                                         : interstitial_;
  return slot.state == SlotState::Ready;
}

void AdNetwork::Load(AdFormat format, const std::string& adUnit) {
  if (!initialized_ || !Serves(format, adUnit)) {
    Log::Errorf("ads: cannot load a {} ad for unit \"{}\" ({})", FormatName(format), adUnit,
                initialized_ ? "the network does not serve it" : "the network is not initialised");
    Post(format, &AdFormatEvents::loadFailed, adUnit);
    return;
  }
  Slot& slot = SlotFor(format, adUnit);
  // A request for a slot that is Loading or Ready posts no event and does not restart the
  // countdown.
  if (slot.state != SlotState::Empty) return;
  slot.state = SlotState::Loading;
  slot.loadLeft = settings_.loadSeconds;
}

void AdNetwork::Show(AdFormat format, const std::string& adUnit) {
  // The failure roll comes after the other two checks, so a show they refuse draws no random
  // number. A refusal leaves the slot as it was.
  const char* refusal = nullptr;
  if (!IsReady(format, adUnit)) {
    refusal = "no ad is ready";
  } else if (showing_.active) {
    refusal = "another ad is running";
  } else if (Roll(settings_.displayFailureRate)) {
    refusal = "the display failed";
  }
  if (refusal == nullptr) {
    const double seconds =
        format == AdFormat::Rewarded ? settings_.videoSeconds : settings_.interstitialSeconds;
    if (presenter_ && !presenter_->Present(format, seconds)) {
      refusal = "the ad could not be drawn";
    } else {
      showing_ = Running{true, format, adUnit, seconds};
    }
  }
  if (refusal != nullptr) {
    Log::Infof("ads: cannot show the {} ad of unit \"{}\": {}", FormatName(format), adUnit, refusal);
    Post(format, &AdFormatEvents::displayFailed, adUnit);
    return;
  }
  SlotFor(format, adUnit).state = SlotState::Empty;
  Post(format, &AdFormatEvents::displayed, adUnit);
  if (format == AdFormat::Rewarded) Post(format, &AdFormatEvents::revenuePaid, adUnit);
}

void AdNetwork::CloseAd() {
  if (showing_.active) End(/*playedThrough=*/false);
}

void AdNetwork::ClickAd() {
  if (showing_.active) Post(showing_.format, &AdFormatEvents::clicked, showing_.adUnit);
}

void AdNetwork::End(bool playedThrough) {
  // Cleared before Dismiss, so the presenter finds no running ad there and a CloseAd from it does
  // nothing.
  const Running ended = showing_;
  showing_ = Running{};
  if (ended.format == AdFormat::Rewarded && playedThrough) {
    Post(ended.format, &AdFormatEvents::rewardReceived, ended.adUnit);
  }
  Post(ended.format, &AdFormatEvents::hidden, ended.adUnit);
  if (presenter_) presenter_->Dismiss();
}

void AdNetwork::Advance(double seconds) {
  seconds = std::max(0.0, seconds);
  for (Slot* slot : {&rewarded_, &interstitial_, &interstitialIos_}) {
    if (slot->state != SlotState::Loading) continue;
    slot->loadLeft -= seconds;
    // With loadSeconds at 0.5, thirty frames of 1/60 finish the load even if rounding leaves a
    // sliver above zero.
    if (slot->loadLeft > kTimeEpsilon) continue;
    const AdFormat format = slot == &rewarded_ ? AdFormat::Rewarded : AdFormat::Interstitial;
    if (Roll(Fill(format))) {
      slot->state = SlotState::Ready;
      Post(format, &AdFormatEvents::loaded, slot->adUnit);
    } else {
      slot->state = SlotState::Empty;
      Log::Infof("ads: no {} ad to fill unit \"{}\"", FormatName(format), slot->adUnit);
      Post(format, &AdFormatEvents::loadFailed, slot->adUnit);
    }
  }
  if (!showing_.active) return;
  showing_.secondsLeft = std::max(0.0, showing_.secondsLeft - seconds);
  if (presenter_) presenter_->Progress(showing_.secondsLeft);
  // Checked again because Progress may have closed the ad through CloseAd; a second End would post
  // another hidden event.
  if (showing_.active && showing_.secondsLeft <= kTimeEpsilon) End(/*playedThrough=*/true);
}

double AdNetwork::Fill(AdFormat format) const {
  return format == AdFormat::Rewarded ? settings_.rewardedFill : settings_.interstitialFill;
}

bool AdNetwork::Roll(double chance) {
  if (chance <= 0.0) return false;
  if (chance >= 1.0) return true;
  return Random::value() < chance;
}

void AdNetwork::Post(AdFormat format, EventField event, const std::string& adUnit) {
  // The callback holds its own copy of the unit, as the slot may change before delivery. The
  // listener is looked up on delivery, so one set after this call still gets the event.
  const std::uint64_t generation = generation_;
  SdkRuntime::Instance().Post([this, generation, format, event, adUnit] {
    if (generation != generation_) return;
    AdFormatEvents& events = format == AdFormat::Rewarded ? rewardedEvents : interstitialEvents;
    // A copy: the listener may replace itself while it runs.
    if (auto listener = events.*event) listener(adUnit);
  });
}

void AdNetwork::Reset() {
  // Counts on and never returns to 0, or callbacks queued before an earlier reset could match
  // again.
  ++generation_;
  settings_ = AdNetworkSettings{};
  sdkKey_.clear();
  initialized_ = false;
  rewarded_ = Slot{};
  interstitial_ = Slot{};
  interstitialIos_ = Slot{};
  showing_ = Running{};
  presenter_ = nullptr;
  rewardedEvents = AdFormatEvents{};
  interstitialEvents = AdFormatEvents{};
  onInitialized = nullptr;
}

}  // namespace engine
