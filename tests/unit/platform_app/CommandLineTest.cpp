/*
 * Feeds argument lists to the parser and checks that it returns either filled options or, for bad
 * input, no options and an error text. A separate test changes the environment to check where the
 * default data directory ends up.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/CommandLine.h"

namespace engine {
namespace {

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  // Values come both as a separate argument and after an equals sign, mixed in one call.
  auto r = ParseCommandLine({"--headless", "--frames", "30", "--seconds=2.5", "--dt", "0.02", "--seed=42",
                             "--data-dir", "/tmp/d", "--content-dir=/tmp/c", "--autoplay", "--levels=5"});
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
  // Each list has one fault, such as a missing value, trailing characters, a number out of range,
  // a value given to a plain switch or an unknown word. The last one includes --headless so that
  // only the zero level count can be refused.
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
      {"--autoplay"},  // the autopilot plays headless only
      {"--headless", "--autoplay", "--levels", "0"},
  };
  for (const auto& args : cases) {
    auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(CommandLine, DataDirectoryFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // The text is copied because a later setenv may invalidate the pointer that getenv returned.
  std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(DefaultDataDirectory("roadbrawl"), "/srv/data/roadbrawl");
  setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DefaultDataDirectory("roadbrawl"), "/home/player/.local/share/roadbrawl");
  // The pointer tells an unset variable from an empty one, which the saved copy cannot do, so the
  // variable is removed again if it was not there before.
  if (oldXdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace engine
