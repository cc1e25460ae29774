/*
 * Exercises the preference store against real SQLite files in a temporary folder of each test's
 * own. A typical test prepares or damages the file, opens a store on it, and lets that store go
 * out of scope before a second store or a plain SQLite connection looks at what reached the disk.
 * Log capture covers the other half of the contract: what is reported when a file is moved aside,
 * left alone or replaced by memory. Handles on the same file must be closed before the next step,
 * since a leftover connection could hold locks or journals that change the outcome.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Replaces any earlier content, and the temporary stream closes at the end of the statement, so
// the bytes are in the file before a store opens it. Empty input still creates a file, of 0 bytes.
void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a database file with the plain SQLite API, the way another program would.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied because the next line frees SQLite's buffer. The handle is closed before the result is
  // asserted, so failing SQL leaves no lock behind. A failed ASSERT returns from this helper only;
  // the calling test runs on.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string QueryOne(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  std::string out = "<none>";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    // The text belongs to the statement and dies with sqlite3_finalize, so it is copied first.
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// Matching by prefix also finds the moved -wal and -shm files. The order is whatever the directory
// gives, and the directory must exist, or the iterator throws.
std::vector<fs::path> CorruptFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) found.push_back(entry.path());
  }
  return found;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps tests running in parallel out of each other's folders; the
    // removal below clears what an earlier run with the same id may have left.
    root = fs::temp_directory_path() / ("prefs-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    // A folder that does not exist yet: Open must make it.
    data = root / "data" / "roadbrawl";
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path db() const { return data / "prefs.sqlite"; }
  // An empty data directory, then whatever `make` leaves at the database's path.
  void StartWith(const std::function<void(const fs::path&)>& make) {
    // Also drops journals and moved-aside files of the previous case, so CorruptFiles counts only
    // what the current case produced.
    fs::remove_all(data);
    fs::create_directories(data);
    make(db());
  }

  fs::path root;
  fs::path data;
};

TEST_F(PreferenceStoreTest, TypedValuesPersistAcrossReopen) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(data));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.Path(), db());
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", 5), 5);
    EXPECT_EQ(store.GetString("lang", "english"), "english");

    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int literal.
    store.SetInt("coins", -2147483647 - 1);
    store.SetFloat("volume", 0.25f);
    store.SetString("lang", "chinese_tw");
    store.SetInt("gone", 1);
    store.SetInt("coins", 1234);  // an overwrite replaces, it does not add a row
    store.DeleteKey("gone");
    store.DeleteKey("never-set");
    EXPECT_EQ(store.GetInt("coins"), 1234);
    EXPECT_FALSE(store.HasKey("gone"));
  }
  PreferenceStore again;
  ASSERT_TRUE(again.Open(data));
  EXPECT_EQ(again.GetInt("coins"), 1234);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_EQ(again.GetString("lang"), "chinese_tw");
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(again.GetInt("gone", 9), 9);
  again.DeleteAll();
  // The object stays in scope while the third store opens the same file, so it has to be closed
  // explicitly.
  again.Close();
  EXPECT_FALSE(again.IsOpen());

  PreferenceStore third;
  ASSERT_TRUE(third.Open(data));
  EXPECT_FALSE(third.HasKey("coins"));
  EXPECT_FALSE(third.HasKey("lang"));
}

TEST_F(PreferenceStoreTest, ValuesKeepTheirStorageClassAndOtherTypesReadAsDefault) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(data));
    store.SetInt("i", 3);
    store.SetFloat("f", 3.0f);
    store.SetString("s", "3");
  }
  // Read past the store, straight from the file. A column with numeric affinity would turn the
  // text "3" into a number, and one with integer affinity would turn 3.0 into an integer, so these
  // values show that the column converts nothing.
  EXPECT_EQ(QueryOne(db(), "SELECT typeof(value) FROM prefs WHERE key='i'"), "integer");
  EXPECT_EQ(QueryOne(db(), "SELECT typeof(value) FROM prefs WHERE key='f'"), "real");
  EXPECT_EQ(QueryOne(db(), "SELECT typeof(value) FROM prefs WHERE key='s'"), "text");
  // Values another program left behind that the game cannot represent.
  RunSql(db(), "INSERT INTO prefs VALUES ('big', 5000000000), ('blob', x'00ff'), ('null', NULL)");

  PreferenceStore store;
  ASSERT_TRUE(store.Open(data));
  // One row per key, with the result expected from each getter. For 'big', 5000000000 is above
  // 2147483647, so GetInt must give -1 and not the low 32 bits, 705032704.
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Defaults: int -1, float -1.5, string "d".
  const Case cases[] = {
      {"i", 3, -1.5f, "d"},        {"f", -1, 3.0f, "d"},     {"s", -1, -1.5f, "3"},
      {"big", -1, -1.5f, "d"},     {"blob", -1, -1.5f, "d"}, {"null", -1, -1.5f, "d"},
      {"missing", -1, -1.5f, "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
    EXPECT_FLOAT_EQ(store.GetFloat(c.key, -1.5f), c.asFloat);
    EXPECT_EQ(store.GetString(c.key, "d"), c.asString);
  }
  // Presence follows the stored type, not whether a getter can return the value: 'big' is an
  // integer and counts, while the blob's row exists but reads as absent.
  EXPECT_TRUE(store.HasKey("big"));
  EXPECT_FALSE(store.HasKey("blob"));
}

TEST_F(PreferenceStoreTest, KeysAreDataNotSql) {
  // The explicit length 8 keeps the whole third-party-style key "nul", a zero byte and "byte";
  // without it the string would end at the zero.
  const std::string keys[] = {"'); DROP TABLE prefs; --", "a\"b", "", std::string("nul\0byte", 8), "%_*?"};
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(data));
    int n = 0;
    // Each key gets its own number, 1 to 5, so two keys falling together would show up as a wrong
    // value below.
    for (const auto& key : keys) store.SetInt(key, ++n);
    store.DeleteKey("%");  // would match the "%_*?" key if it were spliced into a LIKE
  }
  PreferenceStore store;
  ASSERT_TRUE(store.Open(data));
  int n = 0;
  for (const auto& key : keys) EXPECT_EQ(store.GetInt(key), ++n) << key;
  // Would be found if the key with the zero byte had been cut short on its way into the database.
  EXPECT_FALSE(store.HasKey("nul"));
}

// A value set right before the process is killed must be there on the next start, without Flush;
// a group that had not ended when the kill came is not there at all.
TEST_F(PreferenceStoreTest, WriteSurvivesSigkillRightAfterTheCall) {
  {
    // Closed before the fork, because a SQLite connection must not be carried into a child
    // process.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(data));
    store.SetInt("level", 1);
  }
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore store;
    // Leaves without running the parent's exit handlers or the rest of the test program. Code 3
    // means the open failed, and 4 further down that the kill did not take effect; the parent
    // prints the code.
    if (!store.Open(data)) ::_exit(3);
    store.SetInt("level", 42);
    store.SetString("car", "tank");
    store.DeleteKey("absent");
    store.SetFloat("speed", 12.5f);
    // From here to the kill nothing may reach the file: level 43, car "bus" and the deleted speed
    // all belong to the outer group, which never ends. The parent must therefore read 42, "tank"
    // and 12.5.
    store.BeginGroup();
    store.SetInt("level", 43);
    store.BeginGroup();
    store.SetString("car", "bus");
    store.EndGroup();  // an inner group commits nothing
    store.DeleteKey("speed");
    ::raise(SIGKILL);
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  PreferenceStore store;
  ASSERT_TRUE(store.Open(data));
  EXPECT_EQ(store.GetInt("level"), 42);
  EXPECT_EQ(store.GetString("car"), "tank");
  EXPECT_FLOAT_EQ(store.GetFloat("speed"), 12.5f);
}

// Each case leaves a file the store must not use; the store moves it aside and starts empty.
TEST_F(PreferenceStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteFile(f, "this is not a database, just some text\n"); }},
      {"garbage with journals",
       [](const fs::path& f) {
         WriteFile(f, std::string(4096, '\x7f'));
         WriteFile(f.string() + "-wal", "junk wal");
         WriteFile(f.string() + "-shm", "junk shm");
       }},
      {"other table", [](const fs::path& f) { RunSql(f, "CREATE TABLE scores (id INTEGER PRIMARY KEY)"); }},
      {"wrong columns",
       [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs (key INTEGER PRIMARY KEY, v)"); }},
      {"trigger",
       [](const fs::path& f) {
         RunSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
       }},
      {"damaged pages",
       [](const fs::path& f) {
         RunSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO prefs SELECT 'key' || i, hex(randomblob(40)) FROM n;");
         // Keep the header, overwrite the b-tree pages after the first.
         std::fstream file(f, std::ios::in | std::ios::out | std::ios::binary);
         // With 4096-byte pages this starts 100 bytes into page 2 and runs 8192 bytes, into page
         // 4. Page 1, with the header and the schema, stays readable, so the damage shows only
         // when the content is checked.
         file.seekp(4096 + 100);
         std::string junk(8192, '\xa5');
         file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(c.make);
    // Starts after the file is prepared, so the counts below cover the store's own lines only.
    LogCapture log;
    {
      PreferenceStore store;
      ASSERT_TRUE(store.Open(data));
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_FALSE(store.HasKey("key1"));
      store.SetString("after", "works");
    }
    // One error for the whole event, even when journals are moved along with the database.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("moved to")) << (log.Lines().empty() ? "" : log.Lines().front());

    auto moved = CorruptFiles(data);
    ASSERT_FALSE(moved.empty());
    const std::string name = moved.front().filename().string();
    // The suffix is optional because the first file found may be a journal and not the database.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-wal|-shm)?)")))
        << name;
    if (std::string(c.name) == "garbage with journals") EXPECT_EQ(moved.size(), 3u);

    PreferenceStore again;
    ASSERT_TRUE(again.Open(data));
    // In the trigger case this also proves that the old schema is gone, as the trigger would have
    // deleted the row on insert.
    EXPECT_EQ(again.GetString("after"), "works");
  }
}

// A lock held by another program is not damage: the player's file must stay where it is.
TEST_F(PreferenceStoreTest, LockedFileIsLeftInPlaceAndTheSessionRunsInMemory) {
  {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(data));
    store.SetInt("coins", 10);
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &holder), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode shuts
  // readers out too.
  ASSERT_EQ(
      sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
      SQLITE_OK);
  {
    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(data));
    EXPECT_TRUE(log.Contains("left untouched"));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("coins", 99);
    EXPECT_EQ(store.GetInt("coins"), 99);
  }
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  // In exclusive locking mode the COMMIT does not give up the file lock; closing the connection
  // does, and the last open below depends on it.
  sqlite3_close(holder);
  EXPECT_TRUE(CorruptFiles(data).empty());
  PreferenceStore store;
  ASSERT_TRUE(store.Open(data));
  // The 99 lived only in the memory session, so the file still holds 10.
  EXPECT_EQ(store.GetInt("coins"), 10);
}

// A missing file, an empty one and one that a kill left without its table during its very first
// creation all become a new save, with one line that says so.
TEST_F(PreferenceStoreTest, MissingEmptyOrTablelessFileStartsANewSaveWithOneLine) {
  using Make = std::function<void(const fs::path&)>;
  // The first member is both the trace label and the text the log line must contain. Setting
  // user_version writes a header page, so the third file is not empty but has no table.
  const std::pair<const char*, Make> cases[] = {
      {"no save at", [](const fs::path&) {}},
      {"is empty (0 bytes)", [](const fs::path& f) { WriteFile(f, ""); }},
      {"holds no table", [](const fs::path& f) { RunSql(f, "PRAGMA user_version=1"); }},
  };
  for (const auto& [line, make] : cases) {
    SCOPED_TRACE(line);
    StartWith(make);
    LogCapture log;
    PreferenceStore store;
    EXPECT_TRUE(store.Open(data) && store.IsPersistent());
    EXPECT_EQ(log.Lines().size(), 1u) << "one line";
    EXPECT_TRUE(log.Contains(line) && log.Contains("a new save starts"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(CorruptFiles(data).empty());
    EXPECT_FALSE(store.TakeWriteFailure());
  }
}

TEST_F(PreferenceStoreTest, UnwritableDataDirectoryFallsBackToMemory) {
  // A regular file in the parent's place makes creating the directory fail even for root, whom
  // permission bits would not stop.
  WriteFile(root / "file", "a file where the data directory should go");
  LogCapture log;
  PreferenceStore store;
  EXPECT_FALSE(store.Open(root / "file" / "data"));
  EXPECT_TRUE(log.Contains("will not be saved"));
  EXPECT_EQ(store.TakeWriteFailure(), PreferenceStore::WriteFailure::CannotWrite) << "the player is told";
  EXPECT_TRUE(store.IsOpen());
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(store.Path().empty());
  store.SetInt("coins", 7);
  store.SetString("lang", "english");
  EXPECT_EQ(store.GetInt("coins"), 7);
  EXPECT_EQ(store.GetString("lang"), "english");
  store.DeleteKey("coins");
  EXPECT_FALSE(store.HasKey("coins"));
  store.Flush();
}

TEST_F(PreferenceStoreTest, NanIsRefusedSoTheValueReadsTheSameAfterARestart) {
  PreferenceStore store;
  ASSERT_TRUE(store.Open(data));
  store.SetFloat("f", 2.0f);
  LogCapture log;
  // SQLite stores NaN as NULL, which would read as the default after a restart; the refusal must
  // leave the earlier 2.0 in place.
  store.SetFloat("f", std::nanf(""));
  EXPECT_TRUE(log.Contains("NaN"));
  store.Flush();
  store.Close();
  ASSERT_TRUE(store.Open(data));
  EXPECT_FLOAT_EQ(store.GetFloat("f"), 2.0f);
}

}  // namespace
}  // namespace engine
