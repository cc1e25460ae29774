#pragma once
// Settings of the local ads network: the SDK key and ad units the game asks for, and how the
// network behaves (how often an ad is available, how long loading and the video take, how often a
// display fails). Read from `<data dir>/ads_settings.json`, an object with the members below; a
// missing file or member keeps the default, a bad value is logged and keeps the default.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct AdNetworkSettings {
  std::string sdkKey = "local";
  std::string rewardedAdUnit = "local-rewarded";
  std::string interstitialAdUnit = "local-interstitial";
  double rewardedFill = 1.0;      // chance 0..1 that a load brings a rewarded video
  double interstitialFill = 1.0;  // the same for interstitials
  double loadSeconds = 1.0;       // from a load request to the ad being ready
  double videoSeconds = 5.0;      // length of a rewarded video, after which the reward is earned
  double displayFailureRate = 0;  // chance 0..1 that showing a ready ad fails

  static AdNetworkSettings Parse(std::string_view text, std::string_view source);
  // A missing file gives the defaults without a log line.
  static AdNetworkSettings Load(const std::filesystem::path& path);
  static std::filesystem::path DefaultPath(const std::filesystem::path& dataDir) {
    return dataDir / "ads_settings.json";
  }
};

}  // namespace engine
