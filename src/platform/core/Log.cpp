/*
 * Sends each message to the console logger and to the registered listeners. Info and Error both go
 * through Emit, which copies the listeners and flags out of one process-wide, mutex-guarded state
 * and then does the output with the lock released. LogCapture registers itself as a listener and
 * gathers lines under a mutex of its own.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  bool console = true;
  bool verbose = true;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    logger = spdlog::stderr_color_mt("roadbrawl");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::info);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Emit(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::vector<Log::Listener> listeners;
  bool console;
  bool verbose;
  {
    // The mutex is not recursive, so listeners run from a copy after it is released; a listener
    // can then log, or add and remove listeners, without deadlocking.
    std::lock_guard lock(state.mutex);
    for (auto& [id, listener] : state.listeners) listeners.push_back(listener);
    console = state.console;
    verbose = state.verbose;
  }
  if (console) {
    if (level == LogLevel::Error) {
      // The message is passed as an argument, not as the format string, so braces in it print
      // literally.
      state.logger->error("{}", message);
    } else if (verbose) {
      state.logger->info("{}", message);
    }
  }
  for (auto& listener : listeners) listener(level, message);
}

}  // namespace

void Log::Info(std::string_view message) { Emit(LogLevel::Info, message); }
void Log::Error(std::string_view message) { Emit(LogLevel::Error, message); }

int Log::AddListener(Listener listener) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Ids count upwards and the map is ordered by id, so listeners are called in the order they were
  // added.
  int id = state.nextId++;
  state.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.listeners.erase(id);
}

void Log::SetConsole(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.console = enabled;
}

void Log::SetVerbose(bool verbose) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.verbose = verbose;
}

LogCapture::LogCapture() {
  listenerId_ = Log::AddListener([this](LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(level, std::string(message));
  });
}

LogCapture::~LogCapture() { Log::RemoveListener(listenerId_); }

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [level, line] : lines_) out.push_back(line);
  return out;
}

std::vector<std::string> LogCapture::Errors() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [level, line] : lines_) {
    if (level == LogLevel::Error) out.push_back(line);
  }
  return out;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& [level, line] : lines_) {
    // Counts matching lines, not occurrences: a line "aa" adds 1 for "a", and an empty text
    // matches every line.
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
