#pragma once
// The game's remotely tuned values: one JSON record under the remote key "cfg". Until a record
// arrives the defaults apply (interstitials off). A record announcing a newer version than the
// running one opens the update window (VersionUpdateWindow), except on iOS.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // A version's parts: whole numbers separated by "." ("1.0.12" is 1, 0, 12). Nullopt when any part
  // is empty or not a plain number: such a version is unreadable.
  static std::optional<std::vector<std::int64_t>> ParseVersion(std::string_view version);
  // Whether `remote` is newer than `running`, comparing part by part with a missing part as 0
  // (1.1.0 is newer than 1.0.12, 1.0 equals 1.0.0). False when either cannot be read.
  static bool IsNewerVersion(std::string_view remote, std::string_view running);

  // The record's store link with "{appId}" filled from the application's id.
  std::string StoreUrl() const;

  // Interstitial pacing, when a level of `levelType` has been left: an interstitial at placement
  // "interBonusSuccess" (a bonus level, type not 0) or "interNormalSuccess" once the player has
  // reached level `interstitialOpenLevel` (never while it is negative) and at least
  // `interstitialInterval` seconds have passed since the last ad success. Returns whether one was
  // asked for.
  bool CheckInterstitial(int levelType);

  // Set by Load when the current record is newer than the running app.
  bool updateAvailable = false;

  Config config;
  std::string url;  // an alternative configuration file; nothing loads it

 private:
  friend class SingletonBase<RemoteConfig>;
  RemoteConfig() = default;
  void CheckVersion();
};

}  // namespace game
