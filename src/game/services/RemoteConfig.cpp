/*
 * Parses the JSON text into a fresh Config, replaces the current record as a whole, and compares
 * its version with the running app to set updateAvailable. CheckInterstitial later reads that
 * record to decide whether leaving a level requests an ad. A member that is absent or refused gets
 * the value a new Config starts with, not the one from the earlier record.
 */
#include "game/services/RemoteConfig.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "game/archive/Archive.h"
#include "game/services/AdSceneId.h"
#include "game/services/AdSdkManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppVersion.h"

namespace game {

namespace {

// A null member counts as missing. An int takes only JSON integers within 32 bits, so 5.0 and
// 3000000000 are both refused, while a float takes integers such as 300 too.
template <class T>
void Read(const nlohmann::json& root, const char* key, T& out) {
  auto it = root.find(key);
  if (it == root.end() || it->is_null()) return;
  bool ok = false;
  if constexpr (std::is_same_v<T, std::string>) {
    ok = it->is_string();
  } else if constexpr (std::is_same_v<T, int>) {
    ok = it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN &&
         it->get<std::int64_t>() <= INT32_MAX;
  } else {
    ok = it->is_number();
  }
  if (!ok) {
    engine::Log::Errorf("remote config: \"cfg\" member \"{}\" has the wrong type; keeping its default", key);
    return;
  }
  out = it->get<T>();
}

}  // namespace

RemoteConfig::Config::Config() : version(engine::AppVersion::Get()) {}

void RemoteConfig::Load(std::string_view cfg) {
  if (cfg == "{}") return;
  const nlohmann::json root = nlohmann::json::parse(cfg, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    engine::Log::Errorf("remote config: \"cfg\" is not a JSON object; keeping the current values");
    return;
  }
  Config next;
  Read(root, "version", next.version);
  Read(root, "interstitialOpenLevel", next.interstitialOpenLevel);
  Read(root, "interstitialInterval", next.interstitialInterval);
  Read(root, "url", next.url);
  config = std::move(next);
  CheckVersion();
}

// "1.2.3" becomes 123 and "1.2.4" becomes 124. A suffix as in "1.2b" leaves text after the number
// and gives 0, as does a number too large for 64 bits.
std::int64_t RemoteConfig::VersionNumber(std::string_view version) {
  std::string digits;
  for (char c : version) {
    if (c != '.') digits += c;
  }
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) return 0;
  return value;
}

bool RemoteConfig::IsNewerVersion(std::string_view remote, std::string_view running) {
  return VersionNumber(running) < VersionNumber(remote);
}

bool RemoteConfig::CheckInterstitial(int levelType) {
  if (config.interstitialOpenLevel < 0) return false;
  // The level reached is one past those completed: with an opening level of 5, three completed
  // levels give 4 and no ad, four give 5 and pass.
  if (Archive::TotalPassLevelCount() + 1 < config.interstitialOpenLevel) return false;
  AdSdkBase& ads = AdSdkManager::Instance();
  if (ads.LastAdShowTime() < config.interstitialInterval) return false;
  ads.ShowInterstitialWithScene(levelType != 0 ? AdSceneId::interBonusSuccess : AdSceneId::interNormalSuccess,
                                nullptr);
  return true;
}

void RemoteConfig::CheckVersion() {
  // Assigned for each accepted record, so a later record that is not newer clears the flag.
  updateAvailable = IsNewerVersion(config.version, engine::AppVersion::Get());
  if (updateAvailable) {
    engine::Log::Infof("remote config: version {} is available (running {})", config.version,
                       engine::AppVersion::Get());
  }
}

}  // namespace game
