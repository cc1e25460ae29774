/*
 * Moves configuration values through two stages: a successful fetch fills fetched_, and Activate
 * copies that to active_, the map GetValue reads. Both asynchronous calls post their completion to
 * SdkRuntime, so their callbacks run in a later Tick. To see new values, a caller waits for the
 * fetch callback and then calls Activate.
 */
#include "platform/sdk/RemoteConfigService.h"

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
  return "UnavailableOther";
}

void RemoteConfigService::CheckAndFixDependenciesAsync(DependencyCallback callback) {
  // Copied at the call, so a status simulated afterwards affects later checks but not this one.
  const DependencyStatus status = dependencyStatus_;
  SdkRuntime::Instance().Post([callback = std::move(callback), status] {
    if (callback) callback(status);
  });
}

std::filesystem::path RemoteConfigService::SourcePath() const {
  const auto& dir = SdkRuntime::Instance().DataDirectory();
  return dir.empty() ? std::filesystem::path() : dir / "remote_config.json";
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiry, FetchCallback callback) {
  // Taken and cleared at the call, so a simulated outcome serves one fetch even when several are
  // posted before the next Tick.
  const std::optional<FetchOutcome> simulated = nextFetch_;
  nextFetch_.reset();
  info_.lastFetchStatus = LastFetchStatus::Pending;
  info_.lastFetchFailureReason = FetchFailureReason::None;
  // The source is read when the fetch completes, as a network fetch would see the server then.
  SdkRuntime::Instance().Post([this, simulated, callback = std::move(callback)] {
    const FetchOutcome outcome = simulated.value_or(FetchOutcome{});
    info_.lastFetchStatus = outcome.status;
    info_.lastFetchFailureReason = outcome.reason;
    info_.throttledEndTime = outcome.throttledEndTime;
    // A task can complete while its status is Failure or Pending; fetched_ and hasUnactivated_
    // then keep what an earlier fetch left.
    if (outcome.state == FetchTaskState::Completed && outcome.status == LastFetchStatus::Success) {
      // A missing or rejected file gives an empty map that still counts as fetched, so the next
      // Activate empties active_.
      fetched_ = RemoteConfigFile::Load(SourcePath());
      hasUnactivated_ = true;
    }
    if (callback) callback(outcome.state);
  });
}

bool RemoteConfigService::Activate() {
  if (!hasUnactivated_) return false;
  // Cleared before the comparison, so a fetch that brought identical values is used up too.
  hasUnactivated_ = false;
  if (active_ == fetched_) return false;
  active_ = fetched_;
  return true;
}

std::optional<std::string> RemoteConfigService::GetValue(std::string_view key) const {
  auto it = active_.find(key);
  if (it == active_.end()) return std::nullopt;
  return it->second;
}

// Queued fetches are not cancelled here; SdkRuntime::Reset empties the queue before calling this,
// so an old fetch cannot refill the cleared maps.
void RemoteConfigService::Reset() {
  dependencyStatus_ = DependencyStatus::Available;
  nextFetch_.reset();
  info_ = FetchInfo{};
  fetched_.clear();
  active_.clear();
  hasUnactivated_ = false;
}

}  // namespace engine
