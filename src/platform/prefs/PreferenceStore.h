#pragma once
// The persistent key-value preference store: string keys, int, float or string values, kept in
// SQLite (`<data dir>/prefs.sqlite`, table `prefs` with columns `key` and `value`). Every set is on
// disk when the call returns, so a killed process loses nothing it was told was written.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
 public:
  // The store the game uses; Open() must be called on it once the data directory is known.
  static PreferenceStore& Instance();

  PreferenceStore();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens (or creates) `<dataDir>/prefs.sqlite`. A file that cannot be opened or is corrupt is moved
  // aside to `prefs.sqlite.corrupt-<time>`, logged, and a new store is started. Returns false only
  // when no store could be made at all; the store then works in memory and logs the loss. A file that
  // is only locked by another program is never moved. Values set before Open() are dropped.
  bool Open(const std::filesystem::path& dataDir);
  // A store that keeps nothing past Close(), for tools and tests that must not touch the disk.
  void OpenInMemory();
  void Close();
  // True between Open()/OpenInMemory() and Close(), whether or not the values reach a file.
  bool IsOpen() const;
  // True when writes reach `Path()`; false when the store is working in memory only.
  bool IsPersistent() const;
  // The database file, or an empty path when the store is not persistent.
  std::filesystem::path Path() const;

  bool HasKey(std::string_view key) const;
  // A missing key, or a value of another type, reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes are already durable against the process dying; Flush also makes them survive a power cut
  // (it checkpoints the journal into the database file, which costs a couple of fsyncs).
  void Flush();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
