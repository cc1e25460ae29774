#pragma once
// The game's remotely tuned values: one JSON record under the remote key "cfg". Until a record
// arrives the defaults apply (interstitials off). A record announcing a newer version than the
// running one asks the player to update.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/SingletonBase.h"

namespace game {

class RemoteConfig : public SingletonBase<RemoteConfig> {
 public:
  struct Config {
    std::string version;  // newest released version; the running one by default
    int interstitialOpenLevel = -1;
    float interstitialInterval = 300.0f;  // seconds
    std::string url = "https://play.google.com/store/apps/details?id={appId}";

    Config();
  };

  // "{}" keeps the current record. A record that is not a JSON object is logged and ignored; a
  // member of the wrong type is logged and keeps its default.
  void Load(std::string_view cfg);

  // A version as one number: the digits with every "." removed; 0 when that is not a number.
  static std::int64_t VersionNumber(std::string_view version);
  // Whether `remote` is newer than `running` by that measure.
  static bool IsNewerVersion(std::string_view remote, std::string_view running);

  // Interstitial pacing, when a level of `levelType` has been left: an interstitial at placement
  // "interBonusSuccess" (a bonus level, type not 0) or "interNormalSuccess" once the player has
  // reached level `interstitialOpenLevel` (never while it is negative) and at least
  // `interstitialInterval` seconds have passed since the last ad success. Returns whether one was
  // asked for.
  bool CheckInterstitial(int levelType);

  // Set by Load when the current record is newer than the running app; the update window reads it.
  bool updateAvailable = false;

  Config config;
  std::string url;  // an alternative configuration file; nothing loads it

 private:
  friend class SingletonBase<RemoteConfig>;
  RemoteConfig() = default;
  void CheckVersion();
};

}  // namespace game
