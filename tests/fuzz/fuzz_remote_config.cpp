// Remote configuration from outside: the local source file of key-value pairs, then the "cfg"
// record it may carry. Neither may crash or throw on any input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.h"
#include "game/services/RemoteConfig.h"
#include "platform/sdk/RemoteConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto values = engine::RemoteConfigFile::Parse(text, "fuzz");
  auto& config = game::RemoteConfig::Singleton();
  if (auto it = values.find("cfg"); it != values.end()) config.Load(it->second);
  // The record itself also arrives as raw text from the service.
  config.Load(text);
  return 0;
}
