/*
 * Feeds two invented races to a race log and parses the JSON it returns: one line for a single
 * race, then summaries that total both races and use figures passed in by the caller.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/autoplay/RaceLog.h"

namespace {

TEST(RaceLog, LinesCarryTheRaceAndTheSummaryTheTotals) {
  game::RaceLog log;
  // Each entry of the last list reads: id, fired by the host, shots, hits, damage.
  log.Add({101, true, 1, 3, 62.5, 0, 480, 0, 3750, 1, {}, {{203, true, 4, 3, 90}, {208, false, 6, 5, 150}}});
  log.Add({102,
           false,
           4,
           1,
           30.0,
           1,
           20,
           5,
           1800,
           0,
           {3.5, 30.0},
           {{203, true, 2, 0, 0}, {204, false, 3, 1, 420}, {208, false, 2, 0, 0}}});
  const auto line = nlohmann::json::parse(game::RaceLog::Line(log.races()[1]));
  // The exact text can be compared because nlohmann::json sorts object keys. In hurt_by, 203 is
  // missing as the host's own and 208 because it did no damage.
  EXPECT_EQ(
      line.dump(),
      R"({"car_id":0,"car_level":0,"cars_owned":0,"coin_balance":0,"coins":20,"day":1,"deaths":[3.5,30.0],)"
      R"("diamond_balance":0,"diamonds":5,"duration":30.0,"frames":1800,)"
      R"("hurt_by":{"204":420},"kills":1,"level":102,"rank":4,"rebirths":1,"result":"fail","robots":0,"tryout":false})");
  const auto summary = nlohmann::json::parse(log.SummaryLine(92.5, 0.5))["summary"];
  EXPECT_EQ(summary["races"], 2);
  EXPECT_EQ(summary["success"], 1);
  EXPECT_EQ(summary["fail"], 1);
  EXPECT_EQ(summary["kills"], 4);
  EXPECT_EQ(summary["coins"], 500);
  EXPECT_EQ(summary["diamonds"], 5);
  EXPECT_EQ(summary["frames"], 5550);
  // 92.5 / 0.5, the two arguments.
  EXPECT_DOUBLE_EQ(summary["speed"].get<double>(), 185.0);
  EXPECT_EQ(summary["robot_races"], 1);
  EXPECT_EQ(summary["early_deaths"], 1);  // 3.5 s into the race; the one at 30 s is not early
  // Summed over both races per side and id: host 203 fired 4 + 2 = 6.
  EXPECT_EQ(summary["shots"].dump(),
            R"({"ai":{"204":{"damage":420,"hits":1,"shots":3},"208":{"damage":150,"hits":5,"shots":8}},)"
            R"("host":{"203":{"damage":90,"hits":3,"shots":6}}})");
  const auto progress = nlohmann::json::parse(
      log.SummaryLine(1, 1, {.carsOwned = 3, .highestThemeIndex = 2, .highestThemeId = 3}));
  EXPECT_EQ(progress["summary"]["cars_owned"], 3);
  // Index 2 and id 3 differ, so this proves the id is written.
  EXPECT_EQ(progress["summary"]["highest_theme"], 3);
  // No CPU time measured: speed 0, not a division by zero.
  EXPECT_EQ(nlohmann::json::parse(log.SummaryLine(1, 0))["summary"]["speed"], 0.0);
}

}  // namespace
