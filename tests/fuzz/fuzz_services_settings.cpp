// The player's services.json: any text must give settings (defaults where it is bad), never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.h"
#include "platform/sdk/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto settings = engine::ServiceSettings::Parse(text, "fuzz", "/data");
  (void)settings.Net();
  return 0;
}
