#pragma once
// Settings of the local ads network, kept in `<data dir>/ads.json`: the SDK key and the ad units the
// game asks for, and how the network behaves (how often a load brings an ad, how long loading and
// the ads take, how often showing a ready ad fails). A missing file is written with the defaults; a
// file that is not a JSON object is logged and left alone, and the defaults serve; a member of the
// wrong type or form is logged and keeps its default.
//
// The key and the ad unit ids are issued per data directory (derived from its path), the way a
// network issues them per app, so no build carries fixed ones.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct AdNetworkSettings {
  static constexpr std::size_t kSdkKeyLength = 86;  // letters, digits, '-' and '_'
  static constexpr std::size_t kAdUnitLength = 14;  // lowercase hexadecimal

  std::string sdkKey;
  std::string rewardedAdUnit;
  std::string interstitialAdUnit;
  std::string interstitialAdUnitIos;  // the other platform's interstitial unit
  double rewardedFill = 1.0;          // chance 0..1 that a load brings a rewarded video
  double interstitialFill = 1.0;      // the same for interstitials
  double loadSeconds = 0.5;           // from a load request to its answer
  double videoSeconds = 5.0;          // length of a rewarded video; the reward is earned at its end
  double interstitialSeconds = 5.0;   // length of an interstitial
  double displayFailureRate = 0.0;    // chance 0..1 that showing a ready ad fails

  // The defaults with the key and ad units issued for `seed` (the data directory's path).
  static AdNetworkSettings Defaults(std::string_view seed);

  // Members of `text` over `base`. Returns false (logged, naming `source`) when the text is not a
  // JSON object; `out` is then `base`.
  static bool Parse(std::string_view text, std::string_view source, const AdNetworkSettings& base,
                    AdNetworkSettings& out);
  static AdNetworkSettings Parse(std::string_view text, std::string_view source) {
    AdNetworkSettings out;
    Parse(text, source, AdNetworkSettings{}, out);
    return out;
  }

  // The settings of `path`, over Defaults(path's directory). A missing file is created with them.
  static AdNetworkSettings LoadOrCreate(const std::filesystem::path& path);

  // The file's text for these settings.
  std::string ToJson() const;

  static std::filesystem::path DefaultPath(const std::filesystem::path& dataDir) {
    return dataDir / "ads.json";
  }

  static bool IsSdkKey(std::string_view text);
  static bool IsAdUnit(std::string_view text);
};

}  // namespace engine
