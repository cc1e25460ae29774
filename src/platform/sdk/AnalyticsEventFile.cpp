/*
 * Turns events into single JSON lines and appends them to a file that is opened on the first event
 * and reopened when the data directory changes. Append formats the line, has EnsureOpen ready the
 * stream, writes and flushes, then hands the line to the observer. Failures go through
 * ReportFailure, which stays quiet after the first until Reset, though later events still try the
 * file.
 */
#include "platform/sdk/AnalyticsEventFile.h"

#include <fmt/format.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/sdk/SdkRuntime.h"

namespace engine {

namespace {
// One observer serves all files; the local static is built on first use, whatever the order of
// static initialisation.
AnalyticsEventFile::Observer& ObserverSlot() {
  static AnalyticsEventFile::Observer observer;
  return observer;
}
}  // namespace

AnalyticsEventFile::AnalyticsEventFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::filesystem::path AnalyticsEventFile::Path() const {
  const auto& dir = SdkRuntime::Instance().DataDirectory();
  if (dir.empty()) return {};
  return dir / "analytics" / fileName_;
}

void AnalyticsEventFile::SetObserver(Observer observer) { ObserverSlot() = std::move(observer); }

std::string AnalyticsEventFile::FormatTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Floor rounds towards the past, so the time of day stays non-negative before 1970 too. 1500 ms
  // after the epoch gives 1970-01-01T00:00:01.500Z.
  const auto ms = floor<milliseconds>(time);
  const auto day = floor<days>(ms);
  const year_month_day ymd{day};
  const hh_mm_ss hms{ms - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                     hms.hours().count(), hms.minutes().count(), hms.seconds().count(),
                     hms.subseconds().count());
}

std::string AnalyticsEventFile::FormatLine(std::chrono::system_clock::time_point time, std::string_view name,
                                           const EventParams* params) {
  nlohmann::ordered_json line;
  line["time"] = FormatTime(time);
  line["name"] = std::string(name);
  if (params) {
    // Made an object explicitly, so an empty list writes {} and not null. A repeated key keeps its
    // first place and takes the last value.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : *params) values[key] = value;
    line["params"] = std::move(values);
  }
  // Texts come from game code and data files; a broken UTF-8 sequence must not lose the event.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsEventFile::Reset() {
  if (out_.is_open()) out_.close();
  out_.clear();
  openPath_.clear();
  failureLogged_ = false;
  linesWritten_ = 0;
}

void AnalyticsEventFile::ReportFailure(const std::string& what) {
  if (failureLogged_) return;
  failureLogged_ = true;
  Log::Errorf("analytics: {}; events for {} are not recorded", what, fileName_);
}

bool AnalyticsEventFile::EnsureOpen() {
  const std::filesystem::path path = Path();
  if (path.empty()) {
    ReportFailure("no data directory is set");
    return false;
  }
  if (out_.is_open() && path == openPath_) return true;
  if (out_.is_open()) out_.close();
  out_.clear();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    ReportFailure(fmt::format("cannot create {}: {}", path.parent_path().string(), ec.message()));
    return false;
  }
  // Append mode keeps the lines of earlier runs; binary mode keeps '\n' a single byte.
  out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_.is_open()) {
    ReportFailure(fmt::format("cannot open {}", path.string()));
    return false;
  }
  openPath_ = path;
  return true;
}

void AnalyticsEventFile::Append(std::string_view name, const EventParams* params) {
  const std::string line = FormatLine(SdkRuntime::Instance().Now(), name, params);
  if (EnsureOpen()) {
    out_ << line << '\n';
    out_.flush();
    if (out_.good()) {
      ++linesWritten_;
    } else {
      ReportFailure(fmt::format("cannot write {}", openPath_.string()));
      // Closing makes the next Append open the file afresh instead of writing to a failed stream.
      out_.close();
      out_.clear();
    }
  }
  // Called last, so an exception from the observer cannot lose the line or its count.
  if (ObserverSlot()) ObserverSlot()(fileName_, line);
}

}  // namespace engine
