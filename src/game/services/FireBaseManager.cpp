/*
 * Brings up the remote-configuration service and serves its values to the game. Init asks for a
 * dependency check; an Available answer sets isInit and starts one fetch, and a successful fetch
 * is activated, copied into remoteCfgCache and its "cfg" entry handed to RemoteConfig. The typed
 * getters look at that cache alone, so they return the caller's default until the copy has been
 * made. All state is static, and the service's callbacks carry the session number they were
 * started under.
 */
#include "game/services/FireBaseManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

#include "game/services/RemoteConfig.h"
#include "platform/core/Charconv.h"
#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsEventFile.h"
#include "platform/sdk/RemoteConfigAnalyticsSink.h"
#include "platform/sdk/SdkRuntime.h"

namespace game {

namespace {

engine::RemoteConfigService& Service() { return engine::SdkRuntime::Instance().RemoteConfig(); }

// Null when the key is absent. The pointer refers into the map and holds until the entry is
// erased, which Reset does.
const std::string* Cached(std::string_view key) {
  auto it = FireBaseManager::remoteCfgCache.find(key);
  return it == FireBaseManager::remoteCfgCache.end() ? nullptr : &it->second;
}

// The whole trimmed text has to be the number: " 42 " reads as 42, while "42px" logs an error and
// gives the default.
template <class T>
T ParseNumber(std::string_view key, const std::string& text, T defaultValue) {
  T value{};
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  // Steps over one plus sign, so "+5" reads as 5.
  if (begin < end && *begin == '+') ++begin;
  auto [ptr, ec] = engine::FromChars(begin, end, value);
  // `ptr != end` refuses trailing text; `begin == end` catches blank text.
  if (ec != std::errc() || ptr != end || begin == end) {
    engine::Log::Errorf("remote config: value of \"{}\" is not a number: \"{}\"", key, text);
    return defaultValue;
  }
  return value;
}

}  // namespace

void FireBaseManager::Init() {
  if (isInit) return;
  const std::uint64_t session = session_;
  Service().CheckAndFixDependenciesAsync([session](engine::DependencyStatus status) {
    // Reset raises session_, so an answer belonging to an earlier session no longer matches and is
    // dropped.
    if (session == session_) OnDependencies(status);
  });
}

void FireBaseManager::OnDependencies(engine::DependencyStatus status) {
  if (status != engine::DependencyStatus::Available) {
    engine::Log::Errorf("Could not resolve all remote-config dependencies: {}", engine::ToString(status));
    return;
  }
  // Two Init calls made before the first answer both get here; this lets the first start the fetch
  // and stops the second.
  if (isInit) return;
  isInit = true;
  StartFetch();
}

void FireBaseManager::StartFetch() {
  const std::uint64_t session = session_;
  Service().FetchAsync(std::chrono::seconds(0), [session](engine::FetchTaskState state) {
    if (session == session_) OnFetchComplete(state);
  });
}

// The task state is merely logged. What happens next depends on the service's own record of the
// last fetch.
void FireBaseManager::OnFetchComplete(engine::FetchTaskState state) {
  switch (state) {
    case engine::FetchTaskState::Canceled:
      engine::Log::Info("Fetch canceled.");
      break;
    case engine::FetchTaskState::Faulted:
      engine::Log::Info("Fetch encountered an error.");
      break;
    case engine::FetchTaskState::Completed:
      engine::Log::Info("Fetch completed successfully!");
      break;
  }
  const engine::FetchInfo& info = Service().Info();
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success: {
      // Must precede OnRemoteDataReady, which copies the service's values into the cache.
      Service().Activate();
      // Completions already arrive on the main thread, so the values are used right here.
      OnRemoteDataReady();
      break;
    }
    case engine::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled) {
        engine::Log::Error("Fetch throttled until " +
                           engine::AnalyticsEventFile::FormatTime(info.throttledEndTime));
      } else {
        engine::Log::Error("Fetch failed for unknown reason");
      }
      break;
    case engine::LastFetchStatus::Pending:
      engine::Log::Info("Latest Fetch call still pending.");
      break;
  }
}

void FireBaseManager::OnRemoteDataReady() {
  engine::Log::Info("Remote data loaded and ready.");
  // The cache is filled before Load, because the "cfg" text passed on is read back from it.
  // Without that key the fallback "{}" makes Load keep the current record.
  for (const auto& [key, value] : Service().AllValues()) remoteCfgCache[key] = value;
  RemoteConfig::Singleton().Load(GetRemoteConfigPara("cfg", "{}"));
}

void FireBaseManager::LogEvent(std::string_view name, const Params* paras) {
  if (!isInit) return;
  auto& sink = engine::SdkRuntime::Instance().RemoteConfigAnalytics();
  if (!paras) {
    sink.LogEvent(name);
    return;
  }
  engine::EventParams params;
  params.reserve(paras->size());
  // Numbers and flags are sent as text too; an empty map still takes this path, with an empty
  // list.
  for (const auto& [key, value] : *paras) params.emplace_back(key, value.ToText());
  sink.LogEvent(name, params);
}

int FireBaseManager::GetRemoteConfigPara(std::string_view key, int defaultValue) {
  const std::string* text = Cached(key);
  return text ? ParseNumber(key, *text, defaultValue) : defaultValue;
}

std::int64_t FireBaseManager::GetRemoteConfigPara(std::string_view key, std::int64_t defaultValue) {
  const std::string* text = Cached(key);
  return text ? ParseNumber(key, *text, defaultValue) : defaultValue;
}

float FireBaseManager::GetRemoteConfigPara(std::string_view key, float defaultValue) {
  const std::string* text = Cached(key);
  return text ? ParseNumber(key, *text, defaultValue) : defaultValue;
}

// Case is ignored, so "TRUE" and "On" are true. Empty text counts as false, not as the default.
// Spaces are not trimmed as they are for numbers: " true" is logged and gives the default.
bool FireBaseManager::GetRemoteConfigPara(std::string_view key, bool defaultValue) {
  const std::string* text = Cached(key);
  if (!text) return defaultValue;
  std::string lower(*text);
  // The unsigned char parameter matters: std::tolower is undefined for negative char values other
  // than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return true;
  if (lower == "false" || lower == "0" || lower == "no" || lower == "off" || lower.empty()) return false;
  engine::Log::Errorf("remote config: value of \"{}\" is not a bool: \"{}\"", key, *text);
  return defaultValue;
}

std::string FireBaseManager::GetRemoteConfigPara(std::string_view key, std::string_view defaultValue) {
  const std::string* text = Cached(key);
  return text ? *text : std::string(defaultValue);
}

void FireBaseManager::Reset() {
  isInit = false;
  remoteCfgCache.clear();
  // Clearing the flag and the cache is not enough, since a fetch still under way could fill them
  // again; the new number shuts it out.
  ++session_;
}

}  // namespace game
