#include "platform/sdk/SdkRuntime.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/DeepLinkSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/PartnerAnalyticsBridge.h"
#include "platform/sdk/RemoteConfigAnalyticsSink.h"
#include "platform/sdk/RemoteConfigService.h"

namespace engine {

SdkRuntime& SdkRuntime::Instance() {
  // Never destroyed: SDK completions may still be queued while static objects go away.
  static SdkRuntime* runtime = new SdkRuntime();
  return *runtime;
}

SdkRuntime::SdkRuntime()
    : remoteConfig_(std::make_unique<RemoteConfigService>()),
      remoteConfigAnalytics_(std::make_unique<RemoteConfigAnalyticsSink>()),
      partner_(std::make_unique<PartnerAnalyticsBridge>()),
      deepLink_(std::make_unique<DeepLinkSdk>()),
      gameAnalytics_(std::make_unique<GameAnalyticsSdk>()) {
  // Completions reach the game at the start of a frame, after input: work started during frame N is
  // seen in frame N + 1 at the earliest.
  Engine::AddFrameCallback(FramePhase::Input, kTickOrder, [this](float) { Tick(); });
}

SdkRuntime::~SdkRuntime() = default;

void SdkRuntime::SetDataDirectory(std::filesystem::path dir) {
  dataDir_ = std::move(dir);
  // Open logs belong to the old directory.
  remoteConfigAnalytics_->Reset();
  partner_->Reset();
  deepLink_->File().Reset();
}

void SdkRuntime::Post(std::function<void()> completion) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(completion));
}

std::size_t SdkRuntime::Tick() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(queueMutex_);
    due.swap(queue_);
  }
  for (auto& completion : due) {
    // One faulty completion must not take the others down with it.
    try {
      completion();
    } catch (const std::exception& e) {
      Log::Errorf("sdk: a completion failed: {}", e.what());
    } catch (...) {
      Log::Error("sdk: a completion failed");
    }
  }
  return due.size();
}

std::size_t SdkRuntime::PendingCount() const {
  std::lock_guard lock(queueMutex_);
  return queue_.size();
}

void SdkRuntime::SetClock(Clock clock) { clock_ = std::move(clock); }

std::chrono::system_clock::time_point SdkRuntime::Now() const {
  return clock_ ? clock_() : std::chrono::system_clock::now();
}

void SdkRuntime::Reset(std::filesystem::path dataDir) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.clear();
  }
  clock_ = nullptr;
  dataDir_ = std::move(dataDir);
  remoteConfig_->Reset();
  remoteConfigAnalytics_->Reset();
  partner_->Reset();
  deepLink_->Reset();
  gameAnalytics_->Reset();
}

PartnerAnalyticsBridge* PartnerAnalyticsBridge::GetInstance() { return &SdkRuntime::Instance().Partner(); }

}  // namespace engine
