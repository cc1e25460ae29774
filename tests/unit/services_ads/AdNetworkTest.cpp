// The local ads network on its own: latency, fill and display failures as its settings say, drawn
// from the seeded generator, with ads running unseen (no presenter).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "AdsFixture.h"
#include "platform/core/Log.h"

namespace game::testing {
namespace {

using engine::AdNetwork;
using engine::AdNetworkSettings;

// Drives the network singleton directly, without the facade. Start() puts it on chosen settings,
// each callback appends to `seen`, and the tests step frames and read the log with Take(). Because
// the instance is shared, Start() resets it first, so one test can run through several settings in
// turn.
class NetworkTest : public AdsTest {
 protected:
  // The network on `settings`, initialised, with every event recorded as "<format>:<event>".
  AdNetwork& Start(AdNetworkSettings s) {
    settings = std::move(s);
    AdNetwork& net = AdNetwork::Instance();
    net.Reset();
    // Emptied before the callbacks are attached, so entries left by an earlier Start() in the same
    // test can't mix with the new run.
    seen.clear();
    net.Configure(settings);
    Record(net.rewardedEvents, "rv");
    Record(net.interstitialEvents, "inter");
    // The same key that was just configured; with a different one the network stays uninitialised,
    // as the last test here checks.
    net.SetSdkKey(settings.sdkKey);
    net.Initialize();
    Frames(1);
    EXPECT_TRUE(net.IsInitialized());
    return net;
  }
  // Binds one format's callbacks to `seen`. The prefix tells rewarded events ("rv") from
  // interstitial ones ("inter") in a single ordered list.
  void Record(engine::AdFormatEvents& events, const std::string& format) {
    auto add = [this, format](const char* what) {
      // `format` is captured by value because the callbacks run long after Record() has returned;
      // `what` may stay a pointer since it points to a string literal.
      return [this, format, what](const std::string&) { seen.push_back(format + ":" + what); };
    };
    events.loaded = add("loaded");
    events.loadFailed = add("loadFailed");
    events.displayed = add("displayed");
    events.displayFailed = add("displayFailed");
    events.hidden = add("hidden");
    events.rewardReceived = add("reward");
    events.clicked = add("clicked");
  }
  // Hands over the log and leaves it empty, so each check sees just the events since the previous
  // one.
  std::vector<std::string> Take() { return std::exchange(seen, {}); }
  // Frames until the first event arrives (at most `limit`); -1 when none does.
  int FramesUntilEvent(int limit) {
    // Counts from 1: an event that arrives in the first frame gives 1.
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (!seen.empty()) return i;
    }
    return -1;
  }

  AdNetworkSettings settings = AdNetworkSettings::Defaults("network-test");
  std::vector<std::string> seen;
};

TEST_F(NetworkTest, LoadsAnswerAfterTheirLatency) {
  struct Case {
    double loadSeconds;
    int frames;
  };
  // At 60 frames a second, 0.5 s is 30 frames and 2 s is 120. A latency of zero still takes one
  // frame, so the answer doesn't come inside the load call.
  for (const Case c : {Case{0.5, 30}, Case{0.0, 1}, Case{2.0, 120}}) {
    SCOPED_TRACE(c.loadSeconds);
    AdNetworkSettings s = AdNetworkSettings::Defaults("network-test");
    s.loadSeconds = c.loadSeconds;
    AdNetwork& net = Start(s);
    net.LoadRewardedAd(s.rewardedAdUnit);
    net.LoadRewardedAd(s.rewardedAdUnit);  // one load at a time
    // The limit of 200 lies above the longest case, 120 frames, so -1 would mean that no answer
    // came.
    EXPECT_EQ(FramesUntilEvent(200), c.frames);
    EXPECT_EQ(Take(), std::vector<std::string>{"rv:loaded"});
    EXPECT_TRUE(net.IsRewardedAdReady(s.rewardedAdUnit));
    EXPECT_FALSE(net.IsInterstitialReady(s.interstitialAdUnit));
  }
}

TEST_F(NetworkTest, FillChanceIsDrawnFromTheSeededGenerator) {
  auto outcomes = [this](std::uint64_t seed) {
    // Seeded again before each run, so two runs with the same seed draw the same sequence and must
    // give the same string.
    engine::Random::InitState(seed);
    AdNetworkSettings s = AdNetworkSettings::Defaults("network-test");
    s.interstitialFill = 0.5;
    s.loadSeconds = 0;
    AdNetwork& net = Start(s);
    std::string result;
    for (int i = 0; i < 64; ++i) {
      net.LoadInterstitial(s.interstitialAdUnit);
      Frames(1);
      // One character per load: '1' for exactly one loaded event, '0' for anything else.
      result += Take() == std::vector<std::string>{"inter:loaded"} ? '1' : '0';
      // A filled ad is shown and closed to use it up, so the next round's load is a new draw. The
      // events this causes are thrown away, or they would spoil the next comparison.
      if (net.IsInterstitialReady(s.interstitialAdUnit)) {
        net.ShowInterstitial(s.interstitialAdUnit);
        net.CloseAd();
        Frames(1);
        Take();
      }
    }
    return result;
  };
  const std::string first = outcomes(11);
  EXPECT_EQ(outcomes(11), first);
  // At a fill of 0.5, 64 loads give 32 ads on average with a standard deviation of 4, so the
  // bounds 16 and 48 are four deviations away on either side.
  const auto filled = std::count(first.begin(), first.end(), '1');
  EXPECT_GT(filled, 16);
  EXPECT_LT(filled, 48);

  AdNetworkSettings never = AdNetworkSettings::Defaults("network-test");
  never.rewardedFill = 0;
  AdNetwork& net = Start(never);
  net.LoadRewardedAd(never.rewardedAdUnit);
  Frames(30);
  EXPECT_EQ(Take(), std::vector<std::string>{"rv:loadFailed"});
}

TEST_F(NetworkTest, ARewardedVideoEarnsOnlyByRunningToItsEnd) {
  AdNetworkSettings s = AdNetworkSettings::Defaults("network-test");
  s.videoSeconds = 1.0;
  AdNetwork& net = Start(s);
  net.LoadRewardedAd(s.rewardedAdUnit);
  Frames(30);
  Take();
  net.ShowRewardedAd(s.rewardedAdUnit);
  EXPECT_TRUE(Take().empty());  // never inside the call
  EXPECT_FALSE(net.IsRewardedAdReady(s.rewardedAdUnit));
  // A video of 1.0 s lasts 60 frames. After 59 it has been displayed but has paid nothing; the
  // 60th brings the reward and then the hidden event, in that order.
  Frames(59);
  EXPECT_EQ(Take(), std::vector<std::string>{"rv:displayed"});
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"rv:reward", "rv:hidden"}));
  EXPECT_FALSE(net.IsShowing());

  net.LoadRewardedAd(s.rewardedAdUnit);
  Frames(30);
  net.ShowRewardedAd(s.rewardedAdUnit);
  // Closed after 10 of 60 frames, so no reward is in the list below. That list starts with
  // "rv:loaded" because the log wasn't taken after the load.
  Frames(10);
  net.ClickAd();
  net.CloseAd();
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"rv:loaded", "rv:displayed", "rv:clicked", "rv:hidden"}));
}

TEST_F(NetworkTest, RefusedShowsAreDisplayFailures) {
  AdNetworkSettings s = AdNetworkSettings::Defaults("network-test");
  // With a rate of 1.0 even a loaded ad fails to display, so the two shows below fail for
  // different reasons: first nothing is loaded, then the display itself is refused.
  s.displayFailureRate = 1.0;
  AdNetwork& net = Start(s);
  net.ShowRewardedAd(s.rewardedAdUnit);  // nothing loaded
  Frames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{"rv:displayFailed"});
  net.LoadRewardedAd(s.rewardedAdUnit);
  Frames(30);
  net.ShowRewardedAd(s.rewardedAdUnit);
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"rv:loaded", "rv:displayFailed"}));
  EXPECT_TRUE(net.IsRewardedAdReady(s.rewardedAdUnit));  // a failed display keeps the ad

  engine::LogCapture log;
  net.LoadRewardedAd("ffffffffffffff");  // a unit the network does not serve
  // One frame is enough here: an unknown unit is refused without waiting for the 0.5 s load
  // latency.
  Frames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{"rv:loadFailed"});
  EXPECT_TRUE(log.Contains("ffffffffffffff"));
}

TEST_F(NetworkTest, AWrongSdkKeyKeepsTheNetworkOff) {
  // Set up by hand, since Start() passes the right key and expects the network to come up.
  AdNetwork& net = AdNetwork::Instance();
  net.Configure(settings);
  net.SetSdkKey("not-the-key");
  engine::LogCapture log;
  net.Initialize();
  Frames(2);
  EXPECT_FALSE(net.IsInitialized());
  EXPECT_TRUE(log.Contains("SDK key"));
}

}  // namespace
}  // namespace game::testing
