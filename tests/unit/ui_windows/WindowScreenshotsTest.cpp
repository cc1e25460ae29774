// When a --screenshot-on picture is taken: the window, a page of it, and how long it must last.
#include <gtest/gtest.h>

#include "game/ui/WindowScreenshots.h"

namespace {

TEST(WindowScreenshots, MomentsNameAWindowAPageOfItAndHowLong) {
  struct Case {
    const char* when;
    const char* window;
    const char* page;
    float seconds;
  };
  for (const Case& c : {
           Case{"EndWindow", "EndWindow", "", 0.5f},
           Case{"BattleWindow@12", "BattleWindow", "", 12.0f},
           Case{"MainWindow:car", "MainWindow", "car", 0.5f},
           Case{"MainWindow:shop@2.5", "MainWindow", "shop", 2.5f},
           // Not a number of seconds: part of the name, as written.
           Case{"Odd@Window", "Odd@Window", "", 0.5f},
           Case{"EndWindow@-1", "EndWindow@-1", "", 0.5f},
           Case{"EndWindow@", "EndWindow@", "", 0.5f},
       }) {
    const auto m = game::WindowScreenshots::ParseMoment(c.when);
    EXPECT_EQ(m.window, c.window) << c.when;
    EXPECT_EQ(m.page, c.page) << c.when;
    EXPECT_FLOAT_EQ(m.seconds, c.seconds) << c.when;
  }
}

}  // namespace
