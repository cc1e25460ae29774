#pragma once
// Process-level state the game asks the platform about: quitting, focus, language, data path.
#include <string>

namespace engine {

class Application {
 public:
  // Asks the driver to end the run after the current frame; OnApplicationQuit follows.
  static void Quit();
  static bool isQuitRequested();
  // Ctrl-C and SIGTERM end the run like Quit(), so the save is closed cleanly.
  static void QuitOnTerminationSignals();

  static bool isFocused();
  static bool isPaused();
  // Record the new state and deliver OnApplicationFocus / OnApplicationPause to the components.
  // Repeating the current state delivers nothing.
  static void NotifyFocus(bool focused);
  static void NotifyPause(bool paused);

  // "english", "chinese" (Simplified) or "chinese_tw" (Traditional: zh_TW, zh_HK, zh_MO, Hant), from
  // LC_ALL, LC_MESSAGES or LANG in that order; "english" when unset or another language.
  static std::string systemLanguage();
  // Overrides the environment (tests, command line); an empty value clears the override.
  static void SetSystemLanguage(std::string language);
  // Maps a locale string such as "zh_CN.UTF-8" to the names above.
  static std::string LanguageFromLocale(const std::string& locale);

  // Directory for saves and settings, set by main.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);

  // "linux" unless set ("android" on the port).
  static const std::string& platform();
  static void SetPlatform(std::string platform);

  // The application's id in the stores ("com.roadbrawl.game" unless the build sets ROADBRAWL_APP_ID).
  static const std::string& identifier();
  static void SetIdentifier(std::string identifier);

  // Clears the quit request and restores focus (also done by Engine::Reset).
  static void ResetState();
};

}  // namespace engine
