// The windowed game at a fixed step with the autopilot (racing only): three seconds into the first
// race of seed 7 the screenshot shows the player's car from the follow camera.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/res/Texture2D.h"
#include "support/TestDir.h"

namespace {

bool SameHue(const engine::Color& c, const engine::Color& reference) {
  const float sum = c.r + c.g + c.b, refSum = reference.r + reference.g + reference.b;
  if (sum < 0.15f) return false;
  return std::fabs(c.r / sum - reference.r / refSum) < 0.05f &&
         std::fabs(c.g / sum - reference.g / refSum) < 0.05f;
}

TEST(RaceScreenshot, ThreeSecondsIntoTheFirstRaceShowsTheHostCarBelowTheCentre) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const auto dir = testsupport::FreshTestDir("roadbrawl-race-shot");
  const auto shot = dir / "race.png";
  const std::string command =
      std::string(ROADBRAWL_EXE) + " --data-dir " + (dir / "data").string() +
      " --window 270x480 --no-vsync --seconds 300 --dt 0.0166667 --seed 7 --autoplay --races-only "
      "--screenshot-on BattleWindow@3=" +
      shot.string() + " > " + (dir / "out.txt").string() + " 2>&1";
  // The game quits with the race still on, so the autopilot reports an unfinished race: only the
  // picture counts here.
  std::system(command.c_str());
  ASSERT_TRUE(std::filesystem::exists(shot)) << command;
  std::ifstream in(shot, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  auto image = engine::Texture2D::Decode(bytes);
  ASSERT_TRUE(image);
  // The starting car's body colour (Entities/Car/Scrapper, "mainBody").
  const engine::Color body = engine::Color::FromBytes(0xB5, 0x65, 0x2B);
  int bodyPixels = 0;
  std::set<std::uint32_t> colours;
  const int w = image->width(), h = image->height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color c = image->GetPixel(x, y);
      colours.insert((std::uint32_t(c.r * 255) << 16) | (std::uint32_t(c.g * 255) << 8) |
                     std::uint32_t(c.b * 255));
      // Rows are stored bottom first: below the centre is y < h / 2, above the bottom fifth.
      if (y < h / 2 && y > h / 8 && x > w / 5 && x < 4 * w / 5 && SameHue(c, body)) ++bodyPixels;
    }
  EXPECT_GT(bodyPixels, w * h / 200) << "the host car below the centre";
  EXPECT_GT(colours.size(), 50u) << "not one flat colour";
  std::filesystem::remove_all(dir);
}

}  // namespace
