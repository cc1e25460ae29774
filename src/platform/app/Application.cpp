/*
 * Holds the process-wide state behind the static Application calls in one lazily created object,
 * plus a separate flag that a signal handler can set. Quit requests are only recorded here and
 * have to be polled through isQuitRequested. Focus and pause changes are stored and then passed on
 * to Engine.
 */
#include "platform/app/Application.h"

// The build passes the application id; this default keeps other builds working.
#ifndef ROADBRAWL_APP_ID
#define ROADBRAWL_APP_ID "com.roadbrawl.game"
#endif

#include <cctype>
#include <csignal>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace engine {
namespace {
// Set by the signal handler; read by the drivers after every frame.
volatile std::sig_atomic_t g_signalQuit = 0;

struct AppState {
  bool quitRequested = false;
  bool focused = true;
  bool paused = false;
  std::string languageOverride;
  std::string persistentDataPath;
  std::string platform = "linux";
  std::string identifier = ROADBRAWL_APP_ID;
};

// The object is created on first use and never deleted, so it stays usable while other statics are
// being destroyed. The same one-time initialiser registers the reset listener, which therefore
// cannot be added twice.
AppState& S() {
  static AppState* state = [] {
    auto* s = new AppState();
    Engine::AddResetListener([] { Application::ResetState(); });
    return s;
  }();
  return *state;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

void Application::Quit() { S().quitRequested = true; }
bool Application::isQuitRequested() { return S().quitRequested || g_signalQuit != 0; }

void Application::QuitOnTerminationSignals() {
  struct sigaction action {};
  // A handler may do very little safely, so it sets only the sig_atomic_t flag and stays away from
  // S(), which could allocate. It remains installed, so a second Ctrl-C just sets the flag again.
  action.sa_handler = [](int) { g_signalQuit = 1; };
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}
bool Application::isFocused() { return S().focused; }
bool Application::isPaused() { return S().paused; }

void Application::NotifyFocus(bool focused) {
  if (S().focused == focused) return;
  // Stored before sending, so a component that asks isFocused() in its callback gets the new
  // value.
  S().focused = focused;
  Engine::SendApplicationFocus(focused);
}

void Application::NotifyPause(bool paused) {
  if (S().paused == paused) return;
  S().paused = paused;
  Engine::SendApplicationPause(paused);
}

std::string Application::LanguageFromLocale(const std::string& locale) {
  const std::string l = Lower(locale);
  // Searching backwards from position 0 makes this a prefix test. "zh_TW.UTF-8" is lowered to
  // "zh_tw.utf-8" and gives "chinese_tw", while "zh_CN.UTF-8" gives "chinese".
  if (l.rfind("zh", 0) != 0) return "english";
  const bool traditional = l.find("_tw") != std::string::npos || l.find("_hk") != std::string::npos ||
                           l.find("_mo") != std::string::npos || l.find("hant") != std::string::npos;
  return traditional ? "chinese_tw" : "chinese";
}

std::string Application::systemLanguage() {
  if (!S().languageOverride.empty()) return S().languageOverride;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The first variable that is not empty decides, even if its language is unsupported: LC_ALL=C
    // with LANG=zh_CN gives "english".
    if (v && *v) return LanguageFromLocale(v);
  }
  return "english";
}

void Application::SetSystemLanguage(std::string language) { S().languageOverride = std::move(language); }

const std::string& Application::persistentDataPath() { return S().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { S().persistentDataPath = std::move(path); }

const std::string& Application::platform() { return S().platform; }
void Application::SetPlatform(std::string platform) { S().platform = std::move(platform); }

const std::string& Application::identifier() { return S().identifier; }
void Application::SetIdentifier(std::string identifier) { S().identifier = std::move(identifier); }

// Writes the fields directly, so no focus or pause callbacks are sent. The signal flag must be
// cleared as well, or an earlier Ctrl-C would still count as a quit request. Language override,
// data path, platform and identifier are kept.
void Application::ResetState() {
  S().quitRequested = false;
  g_signalQuit = 0;
  S().focused = true;
  S().paused = false;
}

}  // namespace engine
