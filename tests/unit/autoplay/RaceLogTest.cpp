/*
 * Checks the JSON text that RaceLog makes: two races are added, the second is written as a line of
 * its own, and both are then summed up in one summary object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/autoplay/RaceLog.h"

namespace {

TEST(RaceLog, LinesCarryTheRaceAndTheSummaryTheTotals) {
  game::RaceLog log;
  log.Add({101, true, 1, 3, 62.5, 0, 480, 0, 3750});
  log.Add({102, false, 4, 1, 30.0, 1, 20, 5, 1800});
  const auto line = nlohmann::json::parse(game::RaceLog::Line(log.races()[1]));
  EXPECT_EQ(line.dump(), R"({"coins":20,"diamonds":5,"duration":30.0,"frames":1800,"kills":1,"level":102,)"
                         R"("rank":4,"rebirths":1,"result":"fail"})");
  const auto summary = nlohmann::json::parse(log.SummaryLine(92.5, 0.5))["summary"];
  EXPECT_EQ(summary["races"], 2);
  EXPECT_EQ(summary["success"], 1);
  EXPECT_EQ(summary["fail"], 1);
  EXPECT_EQ(summary["kills"], 4);
  EXPECT_EQ(summary["coins"], 500);
  EXPECT_EQ(summary["diamonds"], 5);
  EXPECT_EQ(summary["frames"], 5550);
  // Speed is the first argument over the second: 92.5 / 0.5 = 185. The 92.5 equals both races'
  // durations, 62.5 + 30.
  EXPECT_DOUBLE_EQ(summary["speed"].get<double>(), 185.0);
  // No CPU time measured: speed 0, not a division by zero.
  EXPECT_EQ(nlohmann::json::parse(log.SummaryLine(1, 0))["summary"]["speed"], 0.0);
}

}  // namespace
