#pragma once
// The facade used when the start scene carries no ads binding: it reads the local ads network's
// settings and takes its ad units from them. Until the network serves ads it reports none.
#include "game/services/AdSdkBase.h"
#include "platform/sdk/AdNetworkSettings.h"

namespace game {

class LocalAdSdk : public AdSdkBase {
 public:
  // `<data dir>/ads_settings.json` when present, else the defaults.
  void Init() override;

  const engine::AdNetworkSettings& settings() const { return settings_; }

 private:
  engine::AdNetworkSettings settings_;
};

}  // namespace game
