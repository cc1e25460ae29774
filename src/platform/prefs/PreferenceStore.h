#pragma once
// The persistent key-value preference store: string keys, int, float or string values, kept in
// SQLite (`<data dir>/prefs.sqlite`, table `prefs` with columns `key` and `value`).
//
// Durability, and what it trades: the file runs in WAL mode with synchronous=NORMAL. A set is
// committed to the `-wal` file before the call returns, so a process that is killed afterwards (a
// crash, SIGKILL, the phone's task killer) loses nothing; no set waits for an fsync, which on a
// phone's flash would cost a dropped frame per write. What a power cut or an OS crash can lose is
// the commits since the last safe point, never the file's consistency. Flush() is the safe point: it
// checkpoints the journal into the database with a full sync. The game calls it at the end of a
// race, after a grant or a purchase, when it goes to the background and when it quits (Close()
// ends with one too).
//
// Groups: the sets between BeginGroup() and the matching EndGroup() are one transaction, so the file
// holds all of them or none (a reward and the balance it changes, a purchase and its price).
//
// Failed writes: a set the file refuses (the disk is full, an I/O error) stays in memory, so reads
// return it. From then on every change waits in memory, and at the next Flush() all waiting changes
// are written in one transaction. The file therefore always holds the values as they were at some
// moment outside any group: an older state, never a mixed one. TakeWriteFailure() tells the game
// once per run of failures, so it can tell the player.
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

  // Sets up to the matching EndGroup() reach the file together or not at all. Groups nest; the
  // outermost EndGroup() commits. Reads inside a group see the new values at once.
  void BeginGroup();
  void EndGroup();
  // The safe point: tries again the writes that failed, then checkpoints with a full sync so that
  // everything written so far survives a power cut too (a couple of fsyncs). Inside a group it
  // happens when the outermost group ends.
  void Flush();

  enum class WriteFailure { DiskFull, CannotWrite };
  // Why values are only in memory, the first time it is asked after they became so; nullopt after
  // that, and nullopt while everything is saved. A store that fell back to memory in Open() reports
  // it too; one made by OpenInMemory() never does.
  std::optional<WriteFailure> TakeWriteFailure();
  // True while changes wait in memory because the file refused them.
  bool HasUnsavedChanges() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
