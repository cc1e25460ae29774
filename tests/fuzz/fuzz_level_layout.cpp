// A level layout text from arbitrary bytes, plain or Base64-wrapped: reading never crashes, and a
// text that reads cleanly writes back to a text that reads to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuietLog.h"
#include "game/core/Utils.h"
#include "game/level/LevelSceneConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  game::LevelSceneConfig layout;
  if (!layout.FromJson(game::Utils::DecryptString(input))) return 0;
  const std::string written = layout.ToJson();
  game::LevelSceneConfig again;
  if (!again.FromJson(written) || again.ToJson() != written) std::abort();
  return 0;
}
