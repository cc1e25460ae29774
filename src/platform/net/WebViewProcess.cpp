/*
 * Runs the embedded web view as a child process joined by two pipes. Start checks that a view can
 * be shown, StartProgram spawns the helper, and commands go out through Send as one JSON object
 * per line. Pump, called each frame, sends the window's place if it changed, drains the helper's
 * output into pending_ and passes each complete line to HandleLine, which updates the progress and
 * history state and fires the callbacks. Once alive_ turns false, Send and Pump return at once.
 */
#include "platform/net/WebViewProcess.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"

extern char** environ;

namespace engine {

namespace {

// Null when SDL video is not running or when there is neither a current GL window nor a focused
// one; Start then refuses and SendGeometry skips.
SDL_Window* GameWindow() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) return window;
  return SDL_GetKeyboardFocus();
}

// A missing key or one of another type counts as false, and as an empty string in Text below, so
// an odd message from the helper does not throw.
bool Flag(const nlohmann::json& event, const char* key) {
  auto it = event.find(key);
  return it != event.end() && it->is_boolean() && it->get<bool>();
}

std::string Text(const nlohmann::json& event, const char* key) {
  auto it = event.find(key);
  return it != event.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::unique_ptr<WebViewProcess> WebViewProcess::Start(const WebViewOptions& options,
                                                      const WebViewCallbacks& callbacks) {
  if (!GameWindow() || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) return nullptr;
  const std::filesystem::path helper = std::filesystem::path(ExecutableDirectory()) / "roadbrawl-webview";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(helper, ec)) return nullptr;
  std::vector<std::string> args;
  if (!options.userAgent.empty()) args.insert(args.end(), {"--user-agent", options.userAgent});
  if (options.transparent) args.push_back("--transparent");
  return StartProgram(helper.string(), args, callbacks);
}

std::unique_ptr<WebViewProcess> WebViewProcess::StartProgram(const std::string& program,
                                                             const std::vector<std::string>& args,
                                                             const WebViewCallbacks& callbacks) {
  int in[2], out[2];
  // Close-on-exec keeps the raw pipe ends out of the helper. If it inherited the write end of its
  // own input, closing ours would not give it an end of input.
  if (pipe2(in, O_CLOEXEC) != 0) return nullptr;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lack the close-on-exec flag, so standard input and output are the pipe
  // ends that survive into the helper.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  // These pointers borrow from program and args, which must stay unchanged until the spawn call
  // has returned.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The helper's ends must be closed here: while the game held out[1], read would not report the
  // end of output after the helper exits.
  close(in[0]);
  close(out[1]);
  if (failed) {
    close(in[1]);
    close(out[0]);
    Log::Errorf("web view: cannot start {}", program);
    return nullptr;
  }
  // Only the reading end is non-blocking, so that Pump's read returns when nothing is waiting
  // instead of stalling the frame.
  fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
  // A helper that has gone must not take the game with it when a command is written to it.
  signal(SIGPIPE, SIG_IGN);
  return std::unique_ptr<WebViewProcess>(new WebViewProcess(pid, in[1], out[0], callbacks));
}

WebViewProcess::WebViewProcess(pid_t pid, int toHelper, int fromHelper, WebViewCallbacks callbacks)
    : pid_(pid), toHelper_(toHelper), fromHelper_(fromHelper), callbacks_(std::move(callbacks)) {}

WebViewProcess::~WebViewProcess() {
  close(toHelper_);
  close(fromHelper_);
  // The helper ends when its input closes; one that does not is stopped.
  for (int i = 0; i < 50; ++i) {
    // Zero means still running; any other answer means it was reaped or there is no child left.
    // Fifty tries 10 ms apart wait about half a second before the kill.
    if (waitpid(pid_, nullptr, WNOHANG) != 0) return;
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  // Blocks until the killed helper is reaped, so no zombie process stays behind.
  waitpid(pid_, nullptr, 0);
}

void WebViewProcess::Send(const std::string& line) {
  if (!alive_) return;
  const std::string text = line + "\n";
  std::size_t written = 0;
  // A pipe may accept only part of the text, so this continues from the first unwritten byte and
  // retries when a signal interrupts it.
  while (written < text.size()) {
    const ssize_t n = write(toHelper_, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Log::Error("web view: the helper has gone");
      alive_ = false;
      return;
    }
    written += static_cast<std::size_t>(n);
  }
}

void WebViewProcess::Load(const std::string& url) {
  // Other schemes are turned away before the helper hears of them, and the message uses
  // LoggableUrl to keep user names and queries out.
  if (!IsWebAddress(url)) {
    if (callbacks_.onError) callbacks_.onError("only http and https pages are shown: " + LoggableUrl(url));
    return;
  }
  Send(nlohmann::json{{"cmd", "load"}, {"url", url}}.dump());
}

void WebViewProcess::GoBack() {
  // Follows the last history event, so nothing is sent until the helper has reported a page to go
  // back to.
  if (canGoBack_) Send(R"({"cmd":"back"})");
}

void WebViewProcess::GoForward() {
  if (canGoForward_) Send(R"({"cmd":"forward"})");
}

void WebViewProcess::SetMargins(const WebViewMargins& margins) {
  // Kept even when there is no window now, since SendGeometry reads them again on each Pump.
  margins_ = margins;
  SendGeometry();
}

void WebViewProcess::SetVisibility(bool visible) {
  Send(nlohmann::json{{"cmd", "visible"}, {"on", visible}}.dump());
}

void WebViewProcess::SendGeometry() {
  SDL_Window* window = GameWindow();
  if (!window) return;
  int x = 0, y = 0, w = 0, h = 0, pixelsW = 0, pixelsH = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
  // Margins are drawable pixels; the window system places windows in its own units.
  const double sx = pixelsW > 0 ? static_cast<double>(w) / pixelsW : 1.0;
  // Example: a window of 1280x720 at (100, 50) with a drawable of 2560x1440 scales by 0.5. Margins
  // of 200 left and right and 100 on top give x 200, y 100, width 1080 and height 670. Margins
  // wider than the window leave a size of 1, not zero or less.
  const double sy = pixelsH > 0 ? static_cast<double>(h) / pixelsH : 1.0;
  const int place[4] = {x + static_cast<int>(margins_.left * sx), y + static_cast<int>(margins_.top * sy),
                        std::max(1, w - static_cast<int>((margins_.left + margins_.right) * sx)),
                        std::max(1, h - static_cast<int>((margins_.top + margins_.bottom) * sy))};
  // Called every frame, so an unchanged place sends nothing. The first one is sent without fail:
  // placed_ starts at -1 and a width is at least 1.
  if (std::equal(place, place + 4, placed_)) return;
  std::copy(place, place + 4, placed_);
  Send(nlohmann::json{
      {"cmd", "geometry"}, {"x", place[0]}, {"y", place[1]}, {"width", place[2]}, {"height", place[3]}}
           .dump());
}

// Reads one line without throwing on malformed JSON. Text that is not a JSON object stays
// Unreadable, while an object with a missing or unlisted event name becomes Unknown, which
// HandleLine ignores without logging.
WebViewEvent WebViewEvent::Read(std::string_view line) {
  WebViewEvent event;
  const nlohmann::json json = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) return event;
  const std::string kind = Text(json, "event");
  if (kind == "started" || kind == "loaded") {
    event.kind = kind == "started" ? Kind::Started : Kind::Loaded;
    event.text = Text(json, "url");
  } else if (kind == "error" || kind == "call") {
    event.kind = kind == "error" ? Kind::Error : Kind::Call;
    event.text = Text(json, "message");
  } else if (kind == "progress") {
    event.kind = Kind::Progress;
    // Clamped as a double before the cast, because a huge number would not fit an int; 250 becomes
    // 100.
    if (auto it = json.find("value"); it != json.end() && it->is_number())
      event.progress = static_cast<int>(std::clamp(it->get<double>(), 0.0, 100.0));
  } else if (kind == "history") {
    event.kind = Kind::History;
    event.back = Flag(json, "back");
    event.forward = Flag(json, "forward");
  } else {
    event.kind = Kind::Unknown;
  }
  return event;
}

void WebViewProcess::HandleLine(std::string_view line) {
  const WebViewEvent event = WebViewEvent::Read(line);
  auto call = [](const std::function<void(const std::string&)>& f, const std::string& value) {
    if (f) f(value);
  };
  switch (event.kind) {
    case WebViewEvent::Kind::Unreadable:
      Log::Error("web view: the helper said something unreadable");
      break;
    case WebViewEvent::Kind::Started:
      // A new page starts from zero, so the last page's 100 does not linger until the first
      // progress event.
      progress_ = 0;
      call(callbacks_.onStarted, event.text);
      break;
    case WebViewEvent::Kind::Loaded:
      progress_ = 100;
      call(callbacks_.onLoaded, event.text);
      break;
    case WebViewEvent::Kind::Error:
      call(callbacks_.onError, event.text);
      break;
    case WebViewEvent::Kind::Call:
      call(callbacks_.onCall, event.text);
      break;
    case WebViewEvent::Kind::Progress:
      progress_ = event.progress;
      break;
    case WebViewEvent::Kind::History:
      canGoBack_ = event.back;
      canGoForward_ = event.forward;
      break;
    case WebViewEvent::Kind::Unknown:
      break;
  }
}

void WebViewProcess::Pump() {
  if (!alive_) return;
  // Polled here so that the helper follows the game window when it moves or is resized, without
  // any window event.
  SendGeometry();
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fromHelper_, buffer, sizeof buffer);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) {
      Log::Error("web view: the helper has ended");
      // Only the flag is set, so lines that arrived before the end are still handled below.
      alive_ = false;
    }
    break;  // nothing more for now (or the helper has gone)
  }
  std::size_t start = 0;
  // Pipe reads do not respect line ends. With "A\nB\nC" pending, A and B are handled, start ends
  // at 4, and "C" waits for its newline in a later Pump.
  for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
    // The view points into pending_, so HandleLine must not change that string; it is trimmed only
    // after the loop.
    HandleLine(std::string_view(pending_).substr(start, end - start));
    start = end + 1;
  }
  pending_.erase(0, start);
  // Only the unfinished tail is measured here, which keeps a helper that sends no newline from
  // growing the buffer beyond 1048576 bytes from one Pump to the next.
  if (pending_.size() > kMaxLineBytes) {
    Log::Error("web view: a line from the helper is too long; dropped");
    pending_.clear();
  }
}

}  // namespace engine
