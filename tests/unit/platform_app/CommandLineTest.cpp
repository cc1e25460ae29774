/*
 * Feeds argument lists to ParseCommandLine and checks the result, which carries either options or
 * a non-empty error. Accepted lists are checked field by field, refused ones only for having no
 * options and some error text. The last test covers DefaultDataDirectory, whose answer depends on
 * environment variables, so it changes them for the whole process while it runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/CommandLine.h"

namespace engine {
namespace {

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  // Value options alternate between the two spellings, the value as the next argument ("--frames",
  // "30") or after an equals sign ("--seed=42"). Switches such as --headless take no value.
  auto r = ParseCommandLine({"--headless", "--frames", "30", "--seconds=2.5", "--dt", "0.02", "--seed=42",
                             "--data-dir", "/tmp/d", "--content-dir=/tmp/c", "--autoplay", "--levels=5",
                             "--days", "7", "--races-per-day=3", "--races-only"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->frames, 30);
  EXPECT_FLOAT_EQ(r.options->seconds, 2.5f);
  EXPECT_FLOAT_EQ(r.options->frameTime, 0.02f);
  EXPECT_EQ(r.options->seed, 42u);
  EXPECT_EQ(r.options->dataDir, "/tmp/d");
  EXPECT_EQ(r.options->contentDir, "/tmp/c");
  EXPECT_TRUE(r.options->autoplay);
  EXPECT_EQ(r.options->levels, 5);
  EXPECT_EQ(r.options->days, 7);
  EXPECT_EQ(r.options->racesPerDay, 3);
  EXPECT_TRUE(r.options->racesOnly);
}

TEST(CommandLine, DefaultsWithoutArguments) {
  auto r = ParseCommandLine({});
  ASSERT_TRUE(r.options);
  EXPECT_FALSE(r.options->headless);
  EXPECT_EQ(r.options->frames, 0);
  EXPECT_FLOAT_EQ(r.options->frameTime, 1.0f / 60.0f);
  EXPECT_TRUE(r.options->dataDir.empty());
}

TEST(CommandLine, RefusesBadInput) {
  // Every list needs at least one argument, because the failure message below prints args[0].
  // Where a list has several options, the others are there so that the bad one is the reason for
  // refusal: "--levels", "0" comes with --headless and --autoplay.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "3x"},
      {"--seconds", "nan"},
      {"--dt", "0"},
      {"--dt", "5"},
      {"--seed", "-3"},
      {"--data-dir", ""},
      {"--headless=yes"},
      {"--bogus"},
      {"frames"},
      {"--headless", "--autoplay", "--levels", "0"},
      {"--window", "800"},
      {"--window", "10x10"},
      {"--window", "800x600x2"},
      {"--screenshot", "a.png"},  // needs a limit: the last frame of what?
      {"--headless", "--frames", "5", "--screenshot", "a.png"},
      {"--no-vsync=1"},
      {"--quality", "ultra"},
      {"--autoplay", "--days", "0"},
      {"--autoplay", "--races-per-day", "-2"},
      {"--days", "3"},  // days pass only for the autopilot
  };
  for (const auto& args : cases) {
    auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(CommandLine, WindowFlags) {
  // --screenshot is accepted here because --frames gives the run an end and --headless is absent.
  // Passing --dt is also what turns frameTimeGiven on.
  auto r = ParseCommandLine({"--window", "1280x720", "--fullscreen", "--no-vsync", "--frames", "600",
                             "--screenshot", "race.png", "--dt", "0.02", "--autoplay"});
  // Stops the test before the lines below dereference options that are not there.
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->windowWidth, 1280);
  EXPECT_EQ(r.options->windowHeight, 720);
  EXPECT_TRUE(r.options->fullscreen);
  EXPECT_FALSE(r.options->vsync);
  EXPECT_EQ(r.options->screenshot, "race.png");
  EXPECT_TRUE(r.options->frameTimeGiven);
  EXPECT_TRUE(r.options->autoplay);  // the autopilot also plays in a window
  auto plain = ParseCommandLine({});
  ASSERT_TRUE(plain.options);
  EXPECT_TRUE(plain.options->vsync);
  EXPECT_FALSE(plain.options->frameTimeGiven);
}

TEST(CommandLine, DataDirectoryFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before the first setenv, which may invalidate the pointer getenv returned. After this
  // oldXdg serves only as a flag for whether the variable was set.
  std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(DefaultDataDirectory("roadbrawl"), "/srv/data/roadbrawl");
  setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DefaultDataDirectory("roadbrawl"), "/home/player/.local/share/roadbrawl");
  // An unset variable is restored by removing it, since setting it to an empty string would leave
  // it present in the environment.
  if (oldXdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace engine
