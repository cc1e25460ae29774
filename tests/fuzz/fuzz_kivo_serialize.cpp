// Feeds arbitrary text to the JSON-backed store: it must refuse or take it, never crash, and what it
// writes out must read back to the same document.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "QuietLog.h"
#include "game/archive/KivoPlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  using game::KivoPlayerPrefs;
  KivoPlayerPrefs::Clear();
  KivoPlayerPrefs::Serialize(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const char* key : {"a", "coins", "level", ""}) {
    (void)KivoPlayerPrefs::GetInt(key, 1);
    (void)KivoPlayerPrefs::GetFloat(key, 1.0f);
    (void)KivoPlayerPrefs::GetString(key, "d");
  }
  KivoPlayerPrefs::DeleteKey("a");
  KivoPlayerPrefs::SetFloat("f", 0.5f);
  const std::string first = KivoPlayerPrefs::ToJson();
  KivoPlayerPrefs::Clear();
  KivoPlayerPrefs::Serialize(first);
  if (KivoPlayerPrefs::ToJson() != first) std::abort();
  return 0;
}
