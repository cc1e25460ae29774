#include <gtest/gtest.h>

#include "platform/app/WindowDriver.h"

using engine::WindowDriver;

TEST(WindowFit, StaysInsideTheUsableAreaKeepingTheAspect) {
  struct Case {
    int wantW, wantH, ux, uy, uw, uh;
    int x, y, w, h;
  };
  const Case cases[] = {
      // An upright phone window on a 1280x720 screen shrinks to the screen's height, centred.
      {540, 960, 0, 0, 1280, 720, 437, 0, 405, 720},
      // A window that fits keeps its size and is centred in the usable area (a panel at the top).
      {800, 600, 0, 40, 1920, 1040, 560, 260, 800, 600},
      // Too wide: shrinks to the width.
      {2000, 1000, 0, 0, 1000, 1000, 0, 250, 1000, 500},
      // Unknown display bounds: the size is kept.
      {540, 960, 0, 0, 0, 0, 0, 0, 540, 960},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1, w = -1, h = -1;
    WindowDriver::FitWindow(c.wantW, c.wantH, c.ux, c.uy, c.uw, c.uh, x, y, w, h);
    EXPECT_EQ(w, c.w) << c.wantW << "x" << c.wantH;
    EXPECT_EQ(h, c.h) << c.wantW << "x" << c.wantH;
    EXPECT_EQ(x, c.x) << c.wantW << "x" << c.wantH;
    EXPECT_EQ(y, c.y) << c.wantW << "x" << c.wantH;
    if (c.uw > 0) {
      EXPECT_GE(y, c.uy);
      EXPECT_LE(y + h, c.uy + c.uh);
    }
  }
}
