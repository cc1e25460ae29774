#pragma once
// The remote-configuration service: a dependency check the app runs once, then fetches of
// key-value pairs that become the active values when activated. A fetch is a GET of the source
// address (services.json's "remoteConfigUrl" or the command line's) answering one JSON object of
// key-value pairs; with no address it reads `<data dir>/remote_config.json` (see RemoteConfigFile).
// A 429 answer throttles until its Retry-After; any other failure, and a body that is not such an
// object, fails the fetch (logged with the reason) and changes no values. Every call completes on a
// later frame. Tests choose other outcomes (an unavailable service, a cancelled, failed, throttled
// or pending fetch) with the Simulate calls, which come before the source.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/RemoteConfigFile.h"

namespace engine {

class WebRequest;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
std::string_view ToString(DependencyStatus status);

// How the asynchronous fetch call itself ended.
enum class FetchTaskState { Completed, Canceled, Faulted };
// The service's record of the last fetch.
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  // Meaningful when throttled.
  std::chrono::system_clock::time_point throttledEndTime{};
};

class RemoteConfigService {
 public:
  using Values = RemoteConfigFile::Values;
  using DependencyCallback = std::function<void(DependencyStatus)>;
  using FetchCallback = std::function<void(FetchTaskState)>;

  // One fetch outcome to serve instead of reading the file.
  struct FetchOutcome {
    FetchTaskState state = FetchTaskState::Completed;
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{};
  };

  void CheckAndFixDependenciesAsync(DependencyCallback callback);

  // `cacheExpiry` zero always goes to the source. On completion Info() describes the fetch and, on
  // success, FetchedValues() holds what it brought.
  void FetchAsync(std::chrono::seconds cacheExpiry, FetchCallback callback);
  const FetchInfo& Info() const { return info_; }
  const Values& FetchedValues() const { return fetched_; }

  // The fetched values become the active ones. False when there was nothing new to activate.
  bool Activate();
  const Values& AllValues() const { return active_; }
  std::optional<std::string> GetValue(std::string_view key) const;

  std::filesystem::path SourcePath() const;
  // Empty: the local file.
  void SetSourceUrl(std::string url) { sourceUrl_ = std::move(url); }
  const std::string& SourceUrl() const { return sourceUrl_; }

  // Seconds a fetch may take; the throttle when a 429 answer names no readable Retry-After.
  static constexpr double kFetchTimeoutSeconds = 30.0;
  static constexpr int kDefaultThrottleSeconds = 60;

  void SimulateDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }
  void SimulateNextFetch(FetchOutcome outcome) { nextFetch_ = outcome; }

  void Reset();

 private:
  void FetchFromUrl(FetchCallback callback);
  void Complete(const FetchOutcome& outcome, const FetchCallback& callback);

  DependencyStatus dependencyStatus_ = DependencyStatus::Available;
  std::optional<FetchOutcome> nextFetch_;
  FetchInfo info_;
  Values fetched_;
  Values active_;
  bool hasUnactivated_ = false;
  std::string sourceUrl_;
  std::shared_ptr<WebRequest> inFlight_;
};

}  // namespace engine
