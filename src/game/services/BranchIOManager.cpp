#include "game/services/BranchIOManager.h"

#include "platform/core/Log.h"
#include "platform/sdk/DeepLinkSdk.h"
#include "platform/sdk/SdkRuntime.h"

namespace game {

namespace {
// Link data comes from outside; a broken UTF-8 sequence must not throw.
std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

void BranchIOManager::Start() {
  auto& sdk = engine::SdkRuntime::Instance().DeepLink();
  sdk.SetDebug();
  sdk.SetTrackingEnabled(true);
  // The session may end after this object is gone; the handle then reads null.
  engine::Handle<BranchIOManager> self(this);
  sdk.OpenSession([self](const engine::DeepLink& link, const std::string& error) {
    if (BranchIOManager* manager = self.Get()) manager->OnSessionOpened(link, error);
  });
}

void BranchIOManager::OnSessionOpened(const engine::DeepLink& link, const std::string& error) {
  if (!error.empty()) {
    engine::Log::Error("Error : " + error);
    return;
  }
  if (link.controlParams.empty()) return;
  isInit = true;
  engine::Log::Info("Deeplink params : " + Dump(link.ObjectJson()) + Dump(link.PropertiesJson()));
}

void BranchIOManager::LogEvent(std::string_view name, const Params* paras) {
  BranchIOManager* manager = Instance.Get();
  if (!manager || !manager->isInit) return;
  engine::EventParams customData;
  if (paras) {
    customData.reserve(paras->size());
    for (const auto& [key, value] : *paras) customData.emplace_back(key, value.ToText());
  }
  engine::SdkRuntime::Instance().DeepLink().SendEvent(name, customData);
}

}  // namespace game
