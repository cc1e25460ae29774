/*
 * Turns the "cfg" JSON text into the record that tunes the game, and acts on it. Load builds a
 * full Config from the defaults plus the members that read correctly, puts it in place of the old
 * one and then compares versions, which may open the update window. StoreUrl and CheckInterstitial
 * work from whatever record is current, so before the first Load they see the defaults.
 */
#include "game/services/RemoteConfig.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "game/archive/Archive.h"
#include "game/services/AdSceneId.h"
#include "game/services/AdSdkManager.h"
#include "game/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppVersion.h"

namespace game {

namespace {

// An absent or null member leaves `out` alone without a log line. An int must be a JSON integer
// that fits 32 bits: 5 is taken, 5.0 and 3000000000 are refused. A float takes any JSON number.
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

// Starting from the running version means a record without "version" compares as equal and offers
// no update.
RemoteConfig::Config::Config() : version(engine::AppVersion::Get()) {}

void RemoteConfig::Load(std::string_view cfg) {
  // An exact text match: "{ }" with a space is parsed and puts every member back to its default.
  if (cfg == "{}") return;
  const nlohmann::json root = nlohmann::json::parse(cfg, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    engine::Log::Errorf("remote config: \"cfg\" is not a JSON object; keeping the current values");
    return;
  }
  // Built from the defaults, not from the current record, so a member left out of a later record
  // loses its earlier value.
  Config next;
  Read(root, "version", next.version);
  Read(root, "interstitialOpenLevel", next.interstitialOpenLevel);
  Read(root, "interstitialInterval", next.interstitialInterval);
  Read(root, "url", next.url);
  // Has to come before CheckVersion, which reads config.version.
  config = std::move(next);
  CheckVersion();
}

std::optional<std::vector<std::int64_t>> RemoteConfig::ParseVersion(std::string_view version) {
  std::vector<std::int64_t> parts;
  for (;;) {
    const auto dot = version.find('.');
    const std::string_view part = version.substr(0, dot);
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars accepts a minus sign, hence the test for negatives. "1..2" and "1.0." fail on an
    // empty part, "1.2b" on the leftover letter.
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value < 0)
      return std::nullopt;
    parts.push_back(value);
    if (dot == std::string_view::npos) return parts;
    version.remove_prefix(dot + 1);
  }
}

bool RemoteConfig::IsNewerVersion(std::string_view remote, std::string_view running) {
  const auto newest = ParseVersion(remote);
  const auto current = ParseVersion(running);
  if (!newest || !current) return false;
  const std::size_t count = std::max(newest->size(), current->size());
  // The first differing part decides, as a number: 1.0.12 against 1.0.9 compares 12 with 9 and is
  // newer, where a text comparison would say the opposite.
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t a = i < newest->size() ? (*newest)[i] : 0;
    const std::int64_t b = i < current->size() ? (*current)[i] : 0;
    if (a != b) return a > b;
  }
  return false;
}

std::string RemoteConfig::StoreUrl() const {
  std::string link = config.url;
  static constexpr std::string_view kPlaceholder = "{appId}";
  for (auto at = link.find(kPlaceholder); at != std::string::npos; at = link.find(kPlaceholder, at)) {
    link.replace(at, kPlaceholder.size(), engine::Application::identifier());
    // Continues after the inserted id, so the replacement is not searched again.
    at += engine::Application::identifier().size();
  }
  return link;
}

bool RemoteConfig::CheckInterstitial(int levelType) {
  // Needed on its own: a negative level would pass the next test for every player.
  if (config.interstitialOpenLevel < 0) return false;
  // With an open level of 5, three passed levels give 4 and are refused; four give 5 and go on.
  if (Archive::TotalPassLevelCount() + 1 < config.interstitialOpenLevel) return false;
  AdSdkBase& ads = AdSdkManager::Instance();
  if (ads.LastAdShowTime() < config.interstitialInterval) return false;
  ads.ShowInterstitialWithScene(levelType != 0 ? AdSceneId::interBonusSuccess : AdSceneId::interNormalSuccess,
                                nullptr);
  return true;
}

void RemoteConfig::CheckVersion() {
  // Assigned on every check, so a later record that is not newer withdraws the offer.
  updateAvailable = IsNewerVersion(config.version, engine::AppVersion::Get());
  if (!updateAvailable) {
    // IsNewerVersion answers false both for "not newer" and for "unreadable"; parsing again tells
    // them apart for the log.
    if (!ParseVersion(config.version))
      engine::Log::Errorf("remote config: version \"{}\" cannot be read; no update is offered",
                          config.version);
    return;
  }
  engine::Log::Infof("remote config: version {} is available (running {})", config.version,
                     engine::AppVersion::Get());
  if (engine::Application::platform() == "ios") return;
  UIManager::Singleton().OpenWindow("VersionUpdateWindow", UILayer::Notice, true);
}

}  // namespace game
