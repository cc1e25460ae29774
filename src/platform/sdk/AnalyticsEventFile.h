#pragma once
// One analytics log of the SDK stand-ins: `<data dir>/analytics/<file name>`, one JSON object per
// line, appended and flushed event by event so a killed process keeps every event it reported:
//   {"time":"2024-05-01T12:34:56.789Z","name":"gt_start_play","params":{"play_type":"normal"}}
// "time" is UTC in ISO-8601 with milliseconds. "params" keeps the order the values were given in;
// a call that had no parameter map at all writes no "params" member. Values are already text.
// Writing never throws and never stops the game: a failure is logged once per file and the event
// is lost.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using EventParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsEventFile {
 public:
  // Sees every event line as it is recorded, also when the file could not take it (file name, the
  // line without its newline). Exceptions it throws reach the caller of Append, which lets checks
  // stand in for a failing SDK.
  using Observer = std::function<void(std::string_view fileName, std::string_view line)>;

  explicit AnalyticsEventFile(std::string fileName);

  // `params` null: the event carries its name alone.
  void Append(std::string_view name, const EventParams* params);

  // Where lines go with the current data directory (empty when none is set).
  std::filesystem::path Path() const;
  const std::string& FileName() const { return fileName_; }
  std::uint64_t LinesWritten() const { return linesWritten_; }

  // Closes the file and forgets earlier failures and counts (a new run, or a new data directory).
  void Reset();

  static void SetObserver(Observer observer);

  // The line for an event at `time`, without its newline.
  static std::string FormatLine(std::chrono::system_clock::time_point time, std::string_view name,
                                const EventParams* params);
  // "YYYY-MM-DDTHH:MM:SS.mmmZ".
  static std::string FormatTime(std::chrono::system_clock::time_point time);

 private:
  bool EnsureOpen();
  void ReportFailure(const std::string& what);

  std::string fileName_;
  std::filesystem::path openPath_;
  std::ofstream out_;
  bool failureLogged_ = false;
  std::uint64_t linesWritten_ = 0;
};

}  // namespace engine
