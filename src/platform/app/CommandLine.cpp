/*
 * Turns the argument list into a CommandLine, or into an error text at the first bad argument, and
 * works out default directories. Each pass of the parsing loop splits off an inline value, matches
 * the option name and stores a checked value through two small helpers, one for options with a
 * value and one for switches. Rules that involve several options run after the loop, so the order
 * of arguments doesn't matter to them. The help text and the two directory functions share no
 * state with the parser.
 */
#include "platform/app/CommandLine.h"

#include <fmt/format.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Charconv.h"
#include "platform/net/WebRequest.h"

namespace engine {
namespace {

// Succeeds only when the number uses up the whole text: for "12x" parsing stops at the x, ptr
// differs from end and the result is false. Range checks are left to the caller.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = FromChars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasInlineValue = false;
    // Only arguments starting with "--" are split, and at the first '=', so
    // "--screenshot-on=MainWindow=a.png" gives the name "--screenshot-on" and the value
    // "MainWindow=a.png". Something like "-h=1" stays whole and ends up as an unknown option.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    // Prefers the inline value, even an empty one, and otherwise consumes the next argument by
    // advancing the loop's own index. Call it at most once per option, or a second argument is
    // swallowed. The next argument is taken whatever it looks like, so "--frames -1" reaches the
    // range check instead of being read as an option.
    auto takeValue = [&](std::string& out) -> bool {
      if (hasInlineValue) {
        out = value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // Returns the error text, empty on success, so the result can be assigned straight to error.
    // The target is left alone when a value was attached, as in "--headless=1".
    auto flag = [&](bool& target) -> std::string {
      if (hasInlineValue) return fmt::format("{} takes no value", arg);
      target = true;
      return {};
    };
    std::string error;
    std::string text;
    if (arg == "--help" || arg == "-h") {
      error = flag(options.help);
    } else if (arg == "--version") {
      error = flag(options.version);
    } else if (arg == "--headless") {
      error = flag(options.headless);
    } else if (arg == "--frames") {
      // The order of the tests matters: the value is fetched, then parsed, and only a parsed
      // number is compared with its range. The other numeric options follow the same pattern.
      if (!takeValue(text) || !ParseNumber(text, options.frames) || options.frames < 0)
        error = "--frames needs a whole number >= 0";
    } else if (arg == "--seconds") {
      // Written as !(x >= 0) because every comparison with NaN is false, so NaN is refused here
      // too; x < 0 would let it through. Infinity passes that test and needs the isfinite check.
      if (!takeValue(text) || !ParseNumber(text, options.seconds) || !(options.seconds >= 0) ||
          !std::isfinite(options.seconds))
        error = "--seconds needs a number >= 0";
    } else if (arg == "--dt") {
      // The negated comparison refuses NaN as well as 0, and the upper bound of 1 also rules out
      // infinity.
      if (!takeValue(text) || !ParseNumber(text, options.frameTime) || !(options.frameTime > 0) ||
          options.frameTime > 1.0f)
        error = "--dt needs a frame time in seconds, above 0 and at most 1";
      // Also runs after a bad value, which does no harm because the error return at the end of the
      // pass discards the options.
      options.frameTimeGiven = true;
    } else if (arg == "--seed") {
      if (!takeValue(text) || !ParseNumber(text, options.seed)) error = "--seed needs a whole number >= 0";
    } else if (arg == "--data-dir") {
      // An empty directory is refused because an empty dataDir already means that the default
      // applies; contentDir works the same way.
      if (!takeValue(options.dataDir) || options.dataDir.empty()) error = "--data-dir needs a directory";
    } else if (arg == "--content-dir") {
      if (!takeValue(options.contentDir) || options.contentDir.empty())
        error = "--content-dir needs a directory";
    } else if (arg == "--autoplay") {
      error = flag(options.autoplay);
    } else if (arg == "--levels") {
      if (!takeValue(text) || !ParseNumber(text, options.levels) || options.levels < 1)
        error = "--levels needs a whole number >= 1";
    } else if (arg == "--races-only") {
      error = flag(options.racesOnly);
    } else if (arg == "--days") {
      if (!takeValue(text) || !ParseNumber(text, options.days) || options.days < 1)
        error = "--days needs a whole number >= 1";
    } else if (arg == "--races-per-day") {
      if (!takeValue(text) || !ParseNumber(text, options.racesPerDay) || options.racesPerDay < 1)
        error = "--races-per-day needs a whole number >= 1";
    } else if (arg == "--window") {
      // A missing value and a missing 'x' both become npos and share one error. For "540x960" the
      // 'x' is at index 3, giving "540" and "960"; "540x960x2" fails because "960x2" is not wholly
      // a number.
      const auto x = takeValue(text) ? text.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), options.windowWidth) ||
          !ParseNumber(text.substr(x + 1), options.windowHeight) || options.windowWidth < 64 ||
          options.windowHeight < 64 || options.windowWidth > 16384 || options.windowHeight > 16384)
        error = "--window needs a size WIDTHxHEIGHT in pixels, each 64 to 16384";
    } else if (arg == "--fullscreen") {
      error = flag(options.fullscreen);
    } else if (arg == "--no-vsync") {
      // This switch clears a field that starts out true, so the flag helper, which can only set
      // true, doesn't fit.
      if (hasInlineValue)
        error = "--no-vsync takes no value";
      else
        options.vsync = false;
    } else if (arg == "--screenshot") {
      if (!takeValue(options.screenshot) || options.screenshot.empty())
        error = "--screenshot needs a file name";
    } else if (arg == "--screenshot-on") {
      // Splits at the first '=', so the file name may itself contain one. Position 0 means an
      // empty window part, and an '=' as the last character means an empty file name.
      const size_t eq = takeValue(text) ? text.find('=') : std::string::npos;
      if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
        error = "--screenshot-on needs WINDOW=FILE";
      else
        options.screenshotOn.emplace_back(text.substr(0, eq), text.substr(eq + 1));
    } else if (arg == "--insets") {
      const size_t comma = takeValue(text) ? text.find(',') : std::string::npos;
      if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), options.insetTop) ||
          !ParseNumber(text.substr(comma + 1), options.insetBottom) || options.insetTop < 0 ||
          options.insetBottom < 0 || options.insetTop > 4096 || options.insetBottom > 4096)
        error = "--insets needs TOP,BOTTOM in pixels, each 0 to 4096";
    } else if (arg == "--quality") {
      if (!takeValue(options.quality) || (options.quality != "low" && options.quality != "high"))
        error = "--quality needs low or high";
    } else if (arg == "--check-content") {
      error = flag(options.checkContent);
    } else if (arg == "--allow-missing") {
      // An empty prefix would match every path, so it is refused.
      if (!takeValue(text) || text.empty())
        error = "--allow-missing needs a resource path prefix";
      else
        options.allowMissing.push_back(text);
    } else if (arg == "--remote-config-url") {
      if (!takeValue(options.remoteConfigUrl) || !IsWebAddress(options.remoteConfigUrl))
        error = "--remote-config-url needs an http or https address";
    } else if (arg == "--open-url") {
      if (!takeValue(options.openUrl) || !IsWebAddress(options.openUrl))
        error = "--open-url needs an http or https address";
    } else {
      // Quotes the argument as typed, including any "=value" that was cut from arg. The index
      // still points at it because no value was taken on this path.
      error = fmt::format("unknown option '{}'", args[i]);
    }
    if (!error.empty()) return {std::nullopt, error};
  }
  // Days and races per day default to 0 and are accepted only from 1 up, so a value above 0 shows
  // that the option was given.
  if ((options.days > 0 || options.racesPerDay > 0 || options.racesOnly) && !options.autoplay)
    return {std::nullopt, "--days, --races-per-day and --races-only need --autoplay"};
  // An explicit "--frames 0" or "--seconds 0" means no limit, so it doesn't satisfy this rule.
  if (!options.screenshot.empty() && options.frames == 0 && options.seconds == 0.0f)
    return {std::nullopt, "--screenshot needs --frames or --seconds"};
  if (!options.screenshot.empty() && options.headless)
    return {std::nullopt, "--screenshot needs a window (drop --headless)"};
  if (!options.screenshotOn.empty() && options.headless)
    return {std::nullopt, "--screenshot-on needs a window (drop --headless)"};
  return {options, {}};
}

// The text is a format string whose single {} receives the program name, so a literal brace added
// here must be doubled. Options and defaults are written out by hand and have to be kept in step
// with the parser and the CommandLine fields.
std::string CommandLineHelp(const std::string& program) {
  return fmt::format(
      "Usage: {} [options]\n"
      "Roadbrawl: race, ram and shoot your way down the road.\n"
      "\n"
      "  --headless         run without a window: fixed frame time, seeded random\n"
      "  --frames N         stop after N frames\n"
      "  --seconds S        stop after S seconds of simulated time\n"
      "  --dt D             frame time in seconds (default 1/60 headless; in a window,\n"
      "                     the real time between frames unless given)\n"
      "  --seed N           seed of the game's random generator (default 1)\n"
      "  --data-dir DIR     saves, settings and logs (default $XDG_DATA_HOME/roadbrawl\n"
      "                     or ~/.local/share/roadbrawl)\n"
      "  --content-dir DIR  the game's content (default: content/ beside the executable)\n"
      "  --window WxH       window size in pixels (default 540x960, fitted to the display)\n"
      "  --fullscreen       fill the display\n"
      "  --no-vsync         do not wait for the display between frames (for measuring)\n"
      "  --screenshot FILE  with --frames or --seconds: write the last frame as PNG\n"
      "  --screenshot-on WINDOW[:PAGE][@S]=FILE\n"
      "                     when WINDOW is on top and has opened (on that page of its\n"
      "                     pages: MainWindow:car is the garage) for S seconds (default\n"
      "                     0.5), write that frame as PNG and the UI's layout as\n"
      "                     FILE.layout.json; repeatable, taken in order; the game quits\n"
      "                     after the last (BattleWindow@8: eight seconds into a race)\n"
      "  --insets T,B       pretend the screen has unsafe insets of T and B pixels at its\n"
      "                     top and bottom (a phone's notch and home bar)\n"
      "  --quality Q        graphics quality, low or high, kept for later runs (default: the\n"
      "                     saved choice; low on software OpenGL until one is made)\n"
      "  --autoplay         an autopilot plays races as a player\n"
      "                     would and prints one JSON line per race and a summary\n"
      "  --levels N         with --autoplay: races to play (default 1)\n"
      "  --days N           with --autoplay: the game's clock moves on a day at a time, so\n"
      "                     the run spans N days (daily and offline rewards come into play)\n"
      "  --races-per-day K  with --days: races before each next day (default: the races\n"
      "                     spread evenly over the days)\n"
      "  --races-only       with --autoplay: only race; leave the game at home alone\n"
      "  --check-content    check that every resource the tables and levels name loads;\n"
      "                     prints the problems and exits non-zero when there are any\n"
      "  --allow-missing P  with --check-content: list missing resources whose path\n"
      "                     starts with P as pending, not as problems (repeatable)\n"
      "  --remote-config-url URL\n"
      "                     fetch the remote configuration from URL (default: the\n"
      "                     address in services.json of the data directory, else\n"
      "                     its remote_config.json)\n"
      "  --open-url URL     show URL in a web view once the game has started (a debug aid)\n"
      "  --help             show this text\n"
      "  --version          show the version\n",
      program);
}

std::string DefaultDataDirectory(const std::string& app) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An unset, empty or relative value is skipped in favour of the home directory.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return (std::filesystem::path(xdg) / app).string();
  const char* home = std::getenv("HOME");
  // Without a usable HOME the path is built under the current directory. Nothing is created on
  // disk here.
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
  return (base / ".local" / "share" / app).string();
}

std::string ExecutableDirectory() {
  std::error_code ec;
  // The link names the running binary whatever the working directory is. The error_code overload
  // reports failure without throwing, for instance where /proc is absent, and the current
  // directory is used instead.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path().string();
  return exe.parent_path().string();
}

}  // namespace engine
