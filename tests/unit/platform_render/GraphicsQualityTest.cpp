/*
 * Checks the divisor that shrinks the scene's size under the Low and High quality levels.
 */
#include <gtest/gtest.h>

#include "platform/prefs/PreferenceStore.h"
#include "platform/render/GraphicsQuality.h"

using namespace engine;

namespace {

TEST(GraphicsQuality, LowDrawsLargeWindowsAtAWholeFractionOfTheirSize) {
  PreferenceStore::Instance().OpenInMemory();
  struct Case {
    int width, height, divisor;
  };
  GraphicsQuality::Set(GraphicsQualityLevel::Low);
  // The expected divisors fit the longer side over 960, rounded up: 2560 gives 3. An empty window
  // still gets 1.
  for (const Case& c : {Case{540, 960, 1}, Case{960, 540, 1}, Case{1280, 720, 2}, Case{1920, 1080, 2},
                        Case{2560, 1440, 3}, Case{3840, 2160, 4}, Case{0, 0, 1}}) {
    EXPECT_EQ(GraphicsQuality::sceneDivisor(c.width, c.height), c.divisor) << c.width << "x" << c.height;
  }
  GraphicsQuality::Set(GraphicsQualityLevel::High);
  EXPECT_EQ(GraphicsQuality::sceneDivisor(3840, 2160), 1);
}

}  // namespace
