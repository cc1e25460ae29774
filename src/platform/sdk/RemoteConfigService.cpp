/*
 * Moves configuration values through two stages: a fetch fills the fetched map and marks it as
 * new, and Activate copies it into the active map that lookups read. A fetch takes its result from
 * a simulated outcome, the source address or the local file, in that order, and the three paths
 * meet in Complete, which records the outcome before calling back. Local and simulated completions
 * go through the runtime's queue, while a web request reports through its done handler. Reset
 * drops both maps and any request under way.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/SdkRuntime.h"

namespace engine {

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached just for a value that matches none of the enumerators, such as one made by a cast.
  return "UnavailableOther";
}

void RemoteConfigService::CheckAndFixDependenciesAsync(DependencyCallback callback) {
  // Copied now, so a status simulated after this call does not change the answer already queued.
  const DependencyStatus status = dependencyStatus_;
  SdkRuntime::Instance().Post([callback = std::move(callback), status] {
    if (callback) callback(status);
  });
}

std::filesystem::path RemoteConfigService::SourcePath() const {
  const auto& dir = SdkRuntime::Instance().DataDirectory();
  // With no data directory the path stays empty, which Load reads as no values; joining would give
  // a path relative to the working directory.
  return dir.empty() ? std::filesystem::path() : dir / "remote_config.json";
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiry, FetchCallback callback) {
  // Taken and cleared at once, so a simulated outcome serves exactly one fetch. It also passes the
  // in-flight check below.
  const std::optional<FetchOutcome> simulated = nextFetch_;
  nextFetch_.reset();
  if (!simulated && inFlight_) {
    // The service answers a second call while one is on its way with the state of the last fetch.
    SdkRuntime::Instance().Post([callback = std::move(callback)] {
      if (callback) callback(FetchTaskState::Completed);
    });
    return;
  }
  // Set before any path is chosen, so Info() reads Pending until Complete runs.
  info_.lastFetchStatus = LastFetchStatus::Pending;
  info_.lastFetchFailureReason = FetchFailureReason::None;
  if (!simulated && !sourceUrl_.empty()) {
    FetchFromUrl(std::move(callback));
    return;
  }
  // The source is read when the fetch completes, as a network fetch would see the server then.
  SdkRuntime::Instance().Post([this, simulated, callback = std::move(callback)] {
    // With nothing simulated, the default outcome is a completed success, so the file is loaded. A
    // missing file therefore counts as a successful fetch of no values.
    const FetchOutcome outcome = simulated.value_or(FetchOutcome{});
    if (outcome.state == FetchTaskState::Completed && outcome.status == LastFetchStatus::Success) {
      fetched_ = RemoteConfigFile::Load(SourcePath());
      hasUnactivated_ = true;
    }
    Complete(outcome, callback);
  });
}

void RemoteConfigService::FetchFromUrl(FetchCallback callback) {
  inFlight_ = WebRequest::Get(sourceUrl_);
  inFlight_->SetTimeout(kFetchTimeoutSeconds);
  inFlight_->SetRequestHeader("Accept", "application/json");
  inFlight_->SetOnDone([this, callback = std::move(callback)](WebRequest& request) {
    // The move also empties inFlight_, so a fetch started from the callback sends a new request
    // instead of being answered as a second call.
    const auto keep = std::move(inFlight_);  // the request lives until this completion returns
    const std::string source = LoggableUrl(request.url());
    FetchOutcome outcome;
    // The order matters: 429 is tested ahead of the general failure, so it is recorded as
    // Throttled whatever result() says.
    if (request.result() == WebRequest::Result::Aborted) {
      outcome = {FetchTaskState::Canceled, LastFetchStatus::Failure, FetchFailureReason::Error, {}};
    } else if (request.responseCode() == 429) {
      const std::string* retryAfter = request.GetResponseHeader("Retry-After");
      const auto now = SdkRuntime::Instance().Now();
      const auto seconds =
          retryAfter ? ParseRetryAfter(
                           *retryAfter,
                           std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count())
                     : std::nullopt;
      // Without a readable header the throttle ends 60 seconds after now.
      outcome = {FetchTaskState::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled,
                 now + std::chrono::seconds(seconds.value_or(kDefaultThrottleSeconds))};
    } else if (request.result() != WebRequest::Result::Success) {
      Log::Errorf("remote config: fetching {} failed: {}", source, request.error());
      outcome = {FetchTaskState::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, {}};
    } else if (auto values = RemoteConfigFile::TryParse(request.text(), source)) {
      // The outcome keeps its defaults here, which mean success.
      fetched_ = std::move(*values);
      hasUnactivated_ = true;
    } else {
      // TryParse has already logged why, and fetched_ keeps the values of the earlier fetch.
      outcome = {FetchTaskState::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error, {}};
    }
    Complete(outcome, callback);
  });
  inFlight_->Send();
}

void RemoteConfigService::Complete(const FetchOutcome& outcome, const FetchCallback& callback) {
  // The record is written before the callback, which can then read Info() for this very fetch.
  info_.lastFetchStatus = outcome.status;
  info_.lastFetchFailureReason = outcome.reason;
  info_.throttledEndTime = outcome.throttledEndTime;
  if (callback) callback(outcome.state);
}

bool RemoteConfigService::Activate() {
  if (!hasUnactivated_) return false;
  hasUnactivated_ = false;
  // Fetching the same values again is no change: the first activation of {"a": "1"} returns true,
  // the next fetch of it returns false. The flag is cleared either way.
  if (active_ == fetched_) return false;
  // Copied, not moved, so FetchedValues() still holds the last fetch afterwards.
  active_ = fetched_;
  return true;
}

std::optional<std::string> RemoteConfigService::GetValue(std::string_view key) const {
  auto it = active_.find(key);
  if (it == active_.end()) return std::nullopt;
  return it->second;
}

void RemoteConfigService::Reset() {
  // The handler goes first, so letting go of the request cannot run a completion on a service
  // being reset. Completions already posted are not touched here; SdkRuntime::Reset clears its
  // queue before calling this.
  if (inFlight_) inFlight_->SetOnDone(nullptr);
  inFlight_.reset();  // its transfer is cancelled
  sourceUrl_.clear();
  dependencyStatus_ = DependencyStatus::Available;
  nextFetch_.reset();
  info_ = FetchInfo{};
  fetched_.clear();
  active_.clear();
  hasUnactivated_ = false;
}

}  // namespace engine
