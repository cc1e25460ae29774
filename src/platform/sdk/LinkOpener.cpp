/*
 * Hands a web address to the installed handler or, with none set, to the platform's browser: a new
 * tab under Emscripten, a child process elsewhere. The address check comes first, so a handler
 * sees just the addresses the browser would get. The handler is one process-wide slot, so setting
 * it affects every later open.
 */
#include "platform/sdk/LinkOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;
#endif

#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"

namespace engine {

namespace {

LinkOpener::Handler& TheHandler() {
  static LinkOpener::Handler handler;
  return handler;
}

#ifdef __EMSCRIPTEN__
// In the page the browser is at hand: a new tab, which gets no hold on the game's page.
bool OpenInBrowser(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
}
#else
bool OpenInBrowser(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output and error streams go to /dev/null, so what the child prints stays out of the game's own
  // output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // Returns an error number, zero for success, and leaves errno out of it.
  const int failed = posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    Log::Error("link opener: cannot start xdg-open to open " + LoggableUrl(url));
    return false;
  }
  // Reaped in the background: xdg-open returns once the browser has the address.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // True says the process was started, not that a page was shown.
  return true;
}
#endif

}  // namespace

bool LinkOpener::Open(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Errorf("link opener: refused to open \"{}\": not an http or https address", LoggableUrl(url));
    return false;
  }
  // A string_view need not end in a null character, which c_str() further down relies on.
  const std::string address(url);
  if (TheHandler()) {
    TheHandler()(address);
    return true;
  }
  Log::Infof("link opener: opening {}", LoggableUrl(address));
  return OpenInBrowser(address);
}

void LinkOpener::SetHandler(Handler handler) { TheHandler() = std::move(handler); }

}  // namespace engine
