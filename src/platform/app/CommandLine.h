#pragma once
// The program's command line, GNU style: long options, `--name value` or `--name=value`.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  int frames = 0;        // 0 = no frame limit
  float seconds = 0.0f;  // 0 = no time limit
  float frameTime = 1.0f / 60.0f;
  bool frameTimeGiven = false;  // --dt was given: the window driver also steps by it
  unsigned long long seed = 1;
  std::string dataDir;     // empty = the default data directory
  std::string contentDir;  // empty = "content" beside the executable
  bool autoplay = false;   // the autopilot plays `levels` races (headless or in the window)
  int levels = 1;
  // With autoplay: the run spans `days` days of the game's clock, which moves one day on after every
  // `racesPerDay` races (0: the races spread evenly over the days). days 0: the clock only runs.
  int days = 0;
  int racesPerDay = 0;
  // With autoplay: the autopilot only races and leaves the game at home alone (the cars stay as
  // they are: balance measurements).
  bool racesOnly = false;
  bool checkContent = false;
  std::vector<std::string> allowMissing;  // resource path prefixes the content check may miss
  int windowWidth = 0;                    // --window WxH; 0 = the default size
  int windowHeight = 0;
  bool fullscreen = false;
  bool vsync = true;
  std::string screenshot;  // PNG written from the last frame; needs --frames or --seconds
  // --screenshot-on WINDOW=FILE, in order: each is taken when its window is on top and open.
  std::vector<std::pair<std::string, std::string>> screenshotOn;
  std::string quality;  // "low" or "high": the graphics quality, saved; empty = the saved one
  int insetTop = 0,
      insetBottom = 0;  // --insets TOP,BOTTOM: unsafe screen insets in pixels, as a phone reports them
  std::string remoteConfigUrl;  // empty = services.json's, else the local file
  std::string openUrl;          // a page to show in the web view once the game has started
};

struct CommandLineResult {
  std::optional<CommandLine> options;
  std::string error;  // set when options is empty
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp(const std::string& program);

// `$XDG_DATA_HOME/<app>` when set (and absolute), else `$HOME/.local/share/<app>`.
std::string DefaultDataDirectory(const std::string& app);
// The directory holding the running executable.
std::string ExecutableDirectory();

}  // namespace engine
