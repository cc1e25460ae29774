// The ads settings file from outside: any text must give usable settings without a crash or a throw,
// and whatever it gives must survive being written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuietLog.h"
#include "platform/sdk/AdNetworkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto base = engine::AdNetworkSettings::Defaults("fuzz");
  engine::AdNetworkSettings settings;
  engine::AdNetworkSettings::Parse(text, "fuzz", base, settings);
  if (!engine::AdNetworkSettings::IsSdkKey(settings.sdkKey) ||
      !engine::AdNetworkSettings::IsAdUnit(settings.rewardedAdUnit) || !(settings.rewardedFill >= 0) ||
      !(settings.rewardedFill <= 1) || !(settings.loadSeconds >= 0)) {
    std::abort();
  }
  engine::AdNetworkSettings again;
  if (!engine::AdNetworkSettings::Parse(settings.ToJson(), "fuzz", base, again) ||
      again.ToJson() != settings.ToJson()) {
    std::abort();
  }
  return 0;
}
