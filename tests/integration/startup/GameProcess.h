#pragma once
// What a run of the built game leaves in its data directory, read the way an outside tool would:
// the preference store with SQLite, the analytics logs as JSON lines.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

class Prefs {
 public:
  explicit Prefs(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~Prefs() { sqlite3_close(db_); }

  std::optional<std::string> Text(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
  }
  std::optional<long long> Int(const std::string& key) {
    auto text = Text(key);
    if (!text) return std::nullopt;
    return std::stoll(*text);
  }
  // Sets the key, adding it when the save does not have it yet.
  void SetInt(const std::string& key, long long value) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs (value, key) VALUES (?, ?) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, value);
    sqlite3_bind_text(stmt, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
  }

 private:
  sqlite3* db_ = nullptr;
};

// Every analytics line under <data>/analytics named `event`, from all sink files.
// With `sink` (a file name such as "partner.jsonl"), only that sink's lines: each sink logs every event.
inline std::vector<nlohmann::json> Events(const fs::path& dataDir, const std::string& event,
                                          const std::string& sink = "") {
  std::vector<nlohmann::json> out;
  if (!fs::is_directory(dataDir / "analytics")) return out;
  for (const auto& entry : fs::directory_iterator(dataDir / "analytics")) {
    if (!sink.empty() && entry.path().filename() != sink) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("name", "") == event) out.push_back(j);
    }
  }
  return out;
}

}  // namespace testsupport
