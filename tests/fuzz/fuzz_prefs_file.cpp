// Opens whatever bytes are found as the preference database: a damaged save must never crash the game.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;

// One scratch folder per process, removed at exit.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    engine::Log::SetConsole(false);
    std::string pattern = (fs::temp_directory_path() / "fuzz-prefs-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds the
    // real folder name only after the call.
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchDir scratch;
  const fs::path& dir = scratch.path;
  std::error_code ec;
  // The folder outlives each input, so leftovers of the previous run are cleared before the new
  // bytes go in.
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // Open reads them; size 0 leaves an empty file.
  std::ofstream(dir / "prefs.sqlite", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::PreferenceStore store;
  store.Open(dir);
  for (const char* key : {"coins", "curLanguage", "MusicVolume", "key1", ""}) {
    (void)store.HasKey(key);
    (void)store.GetInt(key, 1);
    (void)store.GetFloat(key, 1.0f);
    (void)store.GetString(key, "d");
  }
  store.SetInt("coins", 5);
  store.SetString("curLanguage", "english");
  store.DeleteKey("key1");
  // Whatever the file held, a value just set must read back from the same open store; nothing is
  // reopened after Flush.
  if (store.GetInt("coins") != 5) std::abort();
  store.Flush();
  return 0;
}
