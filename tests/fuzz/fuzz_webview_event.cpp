// Lines from the web-view helper carry what pages say (script messages, addresses): any line must
// read as an event or as unreadable, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuietLog.h"
#include "platform/net/WebViewProcess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const auto event = engine::WebViewEvent::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (event.progress < 0 || event.progress > 100) std::abort();
  return 0;
}
