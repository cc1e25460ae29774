#pragma once
// Home of the local SDK stand-ins: where their files live, the clock their records carry, and the
// queue that brings their completions back to the main thread. A completion is never delivered
// inside the call that started the work: it waits for the next Tick(), which runs in the input
// phase of every frame (before the frame's updates), so callers always see it on a later frame.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class RemoteConfigService;
class RemoteConfigAnalyticsSink;
class PartnerAnalyticsBridge;
class DeepLinkSdk;
class GameAnalyticsSdk;

class SdkRuntime {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static SdkRuntime& Instance();
  // Place of Tick among the input-phase frame callbacks: after the platform's own input.
  static constexpr int kTickOrder = 1000;

  ~SdkRuntime();
  SdkRuntime(const SdkRuntime&) = delete;
  SdkRuntime& operator=(const SdkRuntime&) = delete;

  // The player's data directory. SDK files (analytics logs, remote_config.json) live below it; with
  // none set, nothing is read or written.
  void SetDataDirectory(std::filesystem::path dir);
  const std::filesystem::path& DataDirectory() const { return dataDir_; }

  // Queues a completion for the next Tick. Safe from any thread.
  void Post(std::function<void()> completion);
  // Runs the completions queued before this call, in order; ones queued while they run wait for the
  // next Tick. Returns how many ran. The frame loop calls it; tests without frames may call it.
  std::size_t Tick();
  std::size_t PendingCount() const;

  // Wall clock of the event records; tests install a fixed one.
  void SetClock(Clock clock);
  std::chrono::system_clock::time_point Now() const;

  // The SDK objects. They live as long as the runtime, so game code may keep references to them.
  RemoteConfigService& RemoteConfig() { return *remoteConfig_; }
  RemoteConfigAnalyticsSink& RemoteConfigAnalytics() { return *remoteConfigAnalytics_; }
  PartnerAnalyticsBridge& Partner() { return *partner_; }
  DeepLinkSdk& DeepLink() { return *deepLink_; }
  GameAnalyticsSdk& GameAnalytics() { return *gameAnalytics_; }

  // A fresh run on `dataDir`: drops queued completions, restores the system clock and puts every SDK
  // back into its start state (references to them stay valid).
  void Reset(std::filesystem::path dataDir);

 private:
  SdkRuntime();

  std::filesystem::path dataDir_;
  Clock clock_;
  mutable std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
  std::unique_ptr<RemoteConfigService> remoteConfig_;
  std::unique_ptr<RemoteConfigAnalyticsSink> remoteConfigAnalytics_;
  std::unique_ptr<PartnerAnalyticsBridge> partner_;
  std::unique_ptr<DeepLinkSdk> deepLink_;
  std::unique_ptr<GameAnalyticsSdk> gameAnalytics_;
};

}  // namespace engine
