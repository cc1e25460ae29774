#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/core/Log.h"
#include "platform/prefs/StorageSync.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite";
// Another process (a second copy of the game, a backup tool) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// The column `value` has no declared type on purpose: without an affinity SQLite keeps each value in
// the storage class it was bound with, so an int stays INTEGER, a float REAL and a string TEXT.
constexpr const char* kCreateTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kBegin = "BEGIN";
constexpr const char* kCommit = "COMMIT";

using Value = std::variant<int64_t, double, std::string>;

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
// Changes not yet in the file: a value to store, or nullopt for a key to delete.
using Changes = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;

// Why a database could not be used. A broken file is moved aside so the game can start over; a
// passing condition (a lock held elsewhere, a full disk, an I/O error) must never cost the player the
// file, so the store then runs in memory and leaves the file where it is.
enum class Failure { None, Broken, Passing };

PreferenceStore::WriteFailure FailureOf(int rc) {
  return (rc & 0xff) == SQLITE_FULL ? PreferenceStore::WriteFailure::DiskFull
                                    : PreferenceStore::WriteFailure::CannotWrite;
}

Failure Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_INTERRUPT:
      return Failure::Passing;
    default:
      return Failure::Broken;
  }
}

struct Outcome {
  Failure failure = Failure::None;
  std::string reason;
  int rc = SQLITE_OK;
};

Outcome Fail(Failure failure, std::string reason) { return {failure, std::move(reason)}; }
Outcome FailRc(sqlite3* db, int rc, std::string_view what) {
  return {Classify(rc), fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), rc};
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Runs a statement that returns no rows the caller needs.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The first column of the first row of `sql`, as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  Statement s;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s.stmt);
  if (rc == SQLITE_ROW) {
    out = ColumnText(s.stmt, 0);
    return SQLITE_OK;
  }
  out.clear();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// True for a missing or empty file (a new store) and for one that starts like an SQLite database.
bool HasDatabaseHeader(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return !fs::exists(fs::symlink_status(file, ec));
  if (fs::file_size(file, ec) == 0 && !ec) return true;
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating zero
  char header[sizeof kMagic] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(header, sizeof header);
  return in.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

// Integrity reports can run to hundreds of lines; the log gets the first.
std::string FirstLine(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  return std::string(text.substr(0, 200));
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool IsMissingOrEmpty(const fs::path& file) {
  std::error_code ec;
  if (!Exists(file)) return true;
  return fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
}

}  // namespace

struct PreferenceStore::Impl {
  mutable std::mutex mutex;
  Cache cache;
  bool open = false;
  sqlite3* db = nullptr;
  fs::path path;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  bool warnedUnopened = false;
  bool createdTable = false;  // the last TryOpen found no table and made ours

  // Changes made since the last commit; empty between sets unless a group is open or the file is
  // refusing writes.
  Changes changes;
  bool clearAll = false;  // DeleteAll() comes before `changes`
  int groupDepth = 0;
  bool flushWanted = false;  // Flush() was called inside a group
  // The file refused the last commit: changes wait for the next Flush().
  bool failing = false;
  bool checkpointFailing = false;
  std::optional<PreferenceStore::WriteFailure> failure;  // why, while not yet taken
  bool failureTaken = false;

  ~Impl() { CloseDb(); }

  void ResetState() {
    changes.clear();
    clearAll = false;
    groupDepth = 0;
    flushWanted = false;
    failing = false;
    checkpointFailing = false;
    failure.reset();
    failureTaken = false;
  }

  void CloseDb() {
    for (sqlite3_stmt** stmt : {&upsert, &erase, &eraseAll, &begin, &commit}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    // close_v2 so a statement we somehow missed cannot keep the handle (and its lock) alive.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
  }

  // Opens `file` and checks it is a healthy store of ours; on success `db`, the statements and the
  // cache are ready. On failure everything is closed again.
  Outcome TryOpen(const fs::path& file) {
    createdTable = false;
    Outcome outcome = OpenChecked(file);
    if (outcome.failure != Failure::None) {
      CloseDb();
      cache.clear();
    } else {
      path = file;
    }
    return outcome;
  }

  Outcome OpenChecked(const fs::path& file) {
    // SQLite treats a -wal beside a file it cannot read as stale and deletes it on close; checking the
    // header first keeps a damaged store's journals for the copy that is moved aside.
    if (!HasDatabaseHeader(file)) return Fail(Failure::Broken, "not a database file");
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailRc(db, rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file may be anything (a damaged save, a file someone dropped there): never let its schema
    // run code or let a statement write into the file's internals.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
      return Fail(Failure::Passing, "the file is read-only");
    }

    // WAL with synchronous=NORMAL: a commit is in the -wal file (the kernel's page cache) when
    // sqlite3_step returns, so it survives the process being killed, with no fsync per commit; the
    // header of this file says what that trades. A new file holds nothing a power cut could cost (a
    // torn one is moved aside and started again), so making it waits for no sync at all.
    const bool newFile = IsMissingOrEmpty(file);
    rc = Exec(db, newFile ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return FailRc(db, rc, "cannot set synchronous mode");
    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return FailRc(db, rc, "cannot read the journal mode");
    if (Upper(mode) != "WAL") return Fail(Failure::Passing, fmt::format("journal mode stays '{}'", mode));

    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return FailRc(db, rc, "integrity check failed");
    if (check != "ok") return Fail(Failure::Broken, fmt::format("integrity check: {}", FirstLine(check)));

    if (Outcome schema = CheckSchema(); schema.failure != Failure::None) return schema;
    if (newFile && (rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
      return FailRc(db, rc, "cannot set synchronous mode");
    if (Outcome load = Load(); load.failure != Failure::None) return load;

    const struct {
      const char* sql;
      sqlite3_stmt** stmt;
    } statements[] = {
        {kUpsert, &upsert}, {kDelete, &erase}, {kDeleteAll, &eraseAll}, {kBegin, &begin}, {kCommit, &commit}};
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return FailRc(db, rc, "cannot prepare statements");
    }
    return {};
  }

  // Accepts an empty database (and gives it our table) or one holding exactly our table. Anything
  // else is not our file: another table, a trigger or a view could turn our writes into something
  // else, so such a file is moved aside like a damaged one.
  Outcome CheckSchema() {
    Statement objects;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &objects.stmt, nullptr);
    if (rc != SQLITE_OK) return FailRc(db, rc, "cannot read the schema");
    bool hasTable = false;
    int count = 0;
    while ((rc = sqlite3_step(objects.stmt)) == SQLITE_ROW) {
      ++count;
      std::string type = ColumnText(objects.stmt, 0);
      std::string name = ColumnText(objects.stmt, 1);
      if (type == "table" && name == "prefs") {
        hasTable = true;
      } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
        return Fail(Failure::Broken, fmt::format("unexpected {} '{}' in the schema", type, name));
      }
    }
    if (rc != SQLITE_DONE) return FailRc(db, rc, "cannot read the schema");

    if (count == 0) {
      rc = Exec(db, kCreateTable);
      if (rc != SQLITE_OK) return FailRc(db, rc, "cannot create the table");
      createdTable = true;
      return {};
    }
    if (!hasTable) return Fail(Failure::Broken, "no table 'prefs'");

    Statement columns;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_xinfo(prefs)", -1, &columns.stmt, nullptr);
    if (rc != SQLITE_OK) return FailRc(db, rc, "cannot read the table's columns");
    bool key = false;
    bool value = false;
    int seen = 0;
    // table_xinfo columns: cid, name, type, notnull, dflt_value, pk, hidden (generated columns are
    // hidden ones, and count as foreign).
    while ((rc = sqlite3_step(columns.stmt)) == SQLITE_ROW) {
      ++seen;
      std::string name = ColumnText(columns.stmt, 1);
      std::string type = Upper(ColumnText(columns.stmt, 2));
      int pk = sqlite3_column_int(columns.stmt, 5);
      bool hidden = sqlite3_column_int(columns.stmt, 6) != 0;
      if (!hidden && name == "key" && type == "TEXT" && pk == 1) key = true;
      if (!hidden && name == "value" && pk == 0) value = true;
    }
    if (rc != SQLITE_DONE) return FailRc(db, rc, "cannot read the table's columns");
    if (seen != 2 || !key || !value) return Fail(Failure::Broken, "table 'prefs' has the wrong columns");
    return {};
  }

  Outcome Load() {
    Statement rows;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &rows.stmt, nullptr);
    if (rc != SQLITE_OK) return FailRc(db, rc, "cannot read the values");
    int skipped = 0;
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
      std::string key = ColumnText(rows.stmt, 0);
      switch (sqlite3_column_type(rows.stmt, 1)) {
        case SQLITE_INTEGER:
          cache.insert_or_assign(std::move(key), Value(int64_t{sqlite3_column_int64(rows.stmt, 1)}));
          break;
        case SQLITE_FLOAT:
          cache.insert_or_assign(std::move(key), Value(sqlite3_column_double(rows.stmt, 1)));
          break;
        case SQLITE_TEXT:
          cache.insert_or_assign(std::move(key), Value(ColumnText(rows.stmt, 1)));
          break;
        default:
          ++skipped;
      }
    }
    if (rc != SQLITE_DONE) return FailRc(db, rc, "cannot read the values");
    if (skipped > 0)
      Log::Infof("PreferenceStore: ignored {} value(s) that are neither int, float nor text", skipped);
    return {};
  }

  // Renames the database and its journal files to `prefs.sqlite.corrupt-<time>[-n]` (journals keep
  // their -wal/-shm suffix so the set can still be opened for inspection).
  bool MoveAside(const fs::path& file, fs::path& movedTo) {
    std::string base = file.string() + ".corrupt-" + TimeStamp();
    fs::path target = base;
    for (int n = 2; Exists(target) || Exists(target.string() + "-wal"); ++n) {
      target = base + "-" + std::to_string(n);
    }
    bool ok = true;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::path from = file.string() + suffix;
      if (!Exists(from)) continue;
      std::error_code ec;
      fs::rename(from, target.string() + suffix, ec);
      if (ec) {
        Log::Errorf("PreferenceStore: cannot move {} aside: {}", from.string(), ec.message());
        ok = false;
      }
    }
    movedTo = target;
    return ok;
  }

  // Records a change (nullopt deletes the key) and commits it unless a group is open or the file is
  // refusing writes, in which case it waits with the others.
  void Change(std::string_view key, std::optional<Value> value) {
    if (!db) {
      if (!open && !warnedUnopened) {
        warnedUnopened = true;
        Log::Info("PreferenceStore: written before Open(); values are kept in memory only");
      }
      return;
    }
    changes.insert_or_assign(std::string(key), std::move(value));
    if (groupDepth == 0 && !failing) Commit();
  }

  void ChangeAll() {
    if (!db) return;
    changes.clear();
    clearAll = true;
    if (groupDepth == 0 && !failing) Commit();
  }

  int Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  }

  int Store(const std::string& key, const std::optional<Value>& value) {
    if (!value) {
      sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      return Run(erase);
    }
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<int64_t>(&*value)) {
      sqlite3_bind_int64(upsert, 2, *i);
    } else if (const auto* f = std::get_if<double>(&*value)) {
      sqlite3_bind_double(upsert, 2, *f);
    } else {
      const std::string& text = std::get<std::string>(*value);
      sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return Run(upsert);
  }

  // Writes every waiting change in one transaction. On failure the transaction is rolled back, so
  // the file keeps what it had, and the changes keep waiting for the next Flush().
  bool Commit() {
    if (!db || (changes.empty() && !clearAll)) return true;
    int rc = Run(begin);
    if (rc == SQLITE_OK && clearAll) rc = Run(eraseAll);
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it)
      rc = Store(it->first, it->second);
    if (rc == SQLITE_OK) rc = Run(commit);
    if (rc != SQLITE_OK) {
      std::string message = sqlite3_errmsg(db);
      // A full disk may already have rolled the transaction back; a failed COMMIT leaves it open.
      if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
      if (!failing) {
        Log::Errorf(
            "PreferenceStore: cannot save {} value(s) to {}: {}; they are kept in memory and tried again "
            "at the next safe point",
            changes.size() + (clearAll ? 1 : 0), path.string(), message);
      } else {
        Log::Infof("PreferenceStore: still cannot save {} value(s) to {}: {}", changes.size(), path.string(),
                   message);
      }
      failing = true;
      if (!failureTaken) failure = FailureOf(rc);
      return false;
    }
    if (failing) {
      Log::Infof("PreferenceStore: saved the {} value(s) that were waiting", changes.size());
      failing = false;
      failure.reset();
      failureTaken = false;
    }
    changes.clear();
    clearAll = false;
    return true;
  }

  void SafePoint() {
    if (groupDepth > 0) {
      flushWanted = true;
      return;
    }
    flushWanted = false;
    if (!db) return;
    // A journal that filled the disk gets its room back once it is checkpointed (the next commit
    // starts it over from the beginning), so a store that is failing checkpoints first.
    if (failing) Checkpoint();
    if (Commit()) {
      Checkpoint();
      // In the page the safe point goes on to the browser's storage.
      SyncStorage();
    }
  }

  bool Checkpoint() {
    // A passive checkpoint syncs the journal and then the database file (synchronous=NORMAL does that
    // around checkpoints), so everything committed so far survives a power cut too.
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && !checkpointFailing) {
      // While writes are failing the player has been told already; the log need not say it twice.
      if (failing) {
        Log::Infof("PreferenceStore: flush of {} failed: {}", path.string(), sqlite3_errmsg(db));
      } else {
        Log::Errorf("PreferenceStore: flush of {} failed: {}", path.string(), sqlite3_errmsg(db));
      }
    }
    checkpointFailing = rc != SQLITE_OK;
    return rc == SQLITE_OK;
  }

  template <class T>
  const T* Find(std::string_view key) const {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
  }
};

PreferenceStore& PreferenceStore::Instance() {
  static PreferenceStore store;
  return store;
}

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>()) {}
PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::Open(const fs::path& dataDir) {
  std::lock_guard lock(impl_->mutex);
  Impl& m = *impl_;
  m.CloseDb();
  m.cache.clear();
  m.ResetState();
  m.open = true;
  // Whatever the reason, a session that cannot reach the file is one the player must hear about.
  auto inMemory = [&m](int rc) {
    m.failure = FailureOf(rc);
    return false;
  };

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir, ec)) {
    Log::Errorf(
        "PreferenceStore: cannot create the data directory {}; settings and progress will not be saved",
        dataDir.string());
    return inMemory(ec.value() == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN);
  }

  const fs::path file = dataDir / kFileName;
  const bool existed = Exists(file);
  const bool wasEmpty = existed && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
  Outcome first = m.TryOpen(file);
  if (first.failure == Failure::None) {
    // A file that a kill cut short during its very first creation holds no table; like an empty or a
    // missing file it becomes a new save, which is worth one line.
    if (m.createdTable) {
      if (!existed) {
        Log::Infof("PreferenceStore: no save at {} yet; a new save starts", file.string());
      } else if (wasEmpty) {
        Log::Infof("PreferenceStore: {} is empty (0 bytes); a new save starts", file.string());
      } else {
        Log::Infof(
            "PreferenceStore: {} holds no table of values (its first creation was cut short); a new "
            "save starts",
            file.string());
      }
    }
    return true;
  }
  if (first.failure == Failure::Passing) {
    Log::Errorf("PreferenceStore: cannot use {} ({}); it is left untouched and this session is not saved",
                file.string(), first.reason);
    return inMemory(first.rc);
  }

  bool present = Exists(file) || Exists(file.string() + "-wal") || Exists(file.string() + "-shm");
  if (!present) {
    Log::Errorf("PreferenceStore: cannot create {} ({}); settings and progress will not be saved",
                file.string(), first.reason);
    return inMemory(first.rc);
  }
  fs::path movedTo;
  if (!m.MoveAside(file, movedTo)) {
    Log::Errorf("PreferenceStore: {} is unusable ({}) and cannot be moved aside; this session is not saved",
                file.string(), first.reason);
    return inMemory(first.rc);
  }
  Log::Errorf("PreferenceStore: {} is unusable ({}); moved to {} and started a new store", file.string(),
              first.reason, movedTo.string());

  Outcome fresh = m.TryOpen(file);
  if (fresh.failure == Failure::None) return true;
  Log::Errorf("PreferenceStore: cannot create {} ({}); settings and progress will not be saved",
              file.string(), fresh.reason);
  return inMemory(fresh.rc);
}

void PreferenceStore::OpenInMemory() {
  std::lock_guard lock(impl_->mutex);
  impl_->CloseDb();
  impl_->cache.clear();
  impl_->ResetState();
  impl_->open = true;
}

void PreferenceStore::Close() {
  std::lock_guard lock(impl_->mutex);
  Impl& m = *impl_;
  if (m.groupDepth > 0) Log::Errorf("PreferenceStore: closed inside {} open group(s)", m.groupDepth);
  m.groupDepth = 0;
  // The last safe point: closing the last connection checkpoints the journal with a full sync.
  if (m.db && !m.Commit())
    Log::Errorf("PreferenceStore: {} value(s) could not be saved to {} and are lost", m.changes.size(),
                m.path.string());
  m.CloseDb();
  SyncStorage();
  m.cache.clear();
  m.ResetState();
  m.open = false;
}

bool PreferenceStore::IsOpen() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->open;
}

bool PreferenceStore::IsPersistent() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->db != nullptr;
}

fs::path PreferenceStore::Path() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->path;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->cache.find(key) != impl_->cache.end();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  const int64_t* value = impl_->Find<int64_t>(key);
  // A value written by something else may not fit; reading it as a wrapped int would be worse than
  // the default.
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(*value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  const double* value = impl_->Find<double>(key);
  return value ? static_cast<float>(*value) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  const std::string* value = impl_->Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(impl_->mutex);
  Value v(int64_t{value});
  impl_->Change(key, v);
  impl_->cache.insert_or_assign(std::string(key), std::move(v));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(impl_->mutex);
  // SQLite stores NaN as NULL, which would come back as a missing key after a restart; refusing it
  // keeps what the game reads now and after a restart the same.
  if (std::isnan(value)) {
    Log::Errorf("PreferenceStore: refused to store NaN under '{}'; the old value is kept", key);
    return;
  }
  Value v(static_cast<double>(value));
  impl_->Change(key, v);
  impl_->cache.insert_or_assign(std::string(key), std::move(v));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(impl_->mutex);
  Value v{std::string(value)};
  impl_->Change(key, v);
  impl_->cache.insert_or_assign(std::string(key), std::move(v));
}

void PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  Impl& m = *impl_;
  auto it = m.cache.find(key);
  if (it == m.cache.end()) return;
  m.cache.erase(it);
  m.Change(key, std::nullopt);
}

void PreferenceStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  impl_->cache.clear();
  impl_->ChangeAll();
}

void PreferenceStore::BeginGroup() {
  std::lock_guard lock(impl_->mutex);
  ++impl_->groupDepth;
}

void PreferenceStore::EndGroup() {
  std::lock_guard lock(impl_->mutex);
  Impl& m = *impl_;
  if (m.groupDepth == 0) {
    Log::Error("PreferenceStore: EndGroup() without BeginGroup()");
    return;
  }
  if (--m.groupDepth > 0) return;
  if (m.flushWanted) {
    m.SafePoint();
  } else if (!m.failing) {
    m.Commit();
  }
}

void PreferenceStore::Flush() {
  std::lock_guard lock(impl_->mutex);
  impl_->SafePoint();
}

std::optional<PreferenceStore::WriteFailure> PreferenceStore::TakeWriteFailure() {
  std::lock_guard lock(impl_->mutex);
  Impl& m = *impl_;
  if (!m.failure) return std::nullopt;
  m.failureTaken = true;
  return std::exchange(m.failure, std::nullopt);
}

bool PreferenceStore::HasUnsavedChanges() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->failing;
}

}  // namespace engine
