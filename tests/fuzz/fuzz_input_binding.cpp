// Parses arbitrary text as a saved control binding: no crash, and whatever parses writes out as a
// text that parses back to the same binding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuietLog.h"
#include "platform/input/InputBinding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  std::string error;
  const auto binding =
      engine::InputBinding::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!binding) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (binding->keys.size() + binding->buttons.size() > engine::InputBinding::kMaxInputs) std::abort();
  const auto again = engine::InputBinding::Parse(binding->ToString());
  if (!again || *again != *binding) std::abort();
  return 0;
}
