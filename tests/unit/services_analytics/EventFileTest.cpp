// The analytics log files: line format, appending, and what happens when they cannot be written.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/PartnerAnalyticsBridge.h"

namespace game::testing {
namespace {

using engine::AnalyticsEventFile;
using engine::EventParams;

TEST(EventLine, HasTimeNameAndParamsInOrder) {
  // The keys are deliberately not in alphabetical order: the line must keep the order given, which
  // a sorting JSON object would lose.
  const EventParams params{{"zeta", "1"}, {"alpha", "say \"hi\""}};
  EXPECT_EQ(
      AnalyticsEventFile::FormatLine(FixedTime(), "gt_get_coins", &params),
      R"({"time":"2024-05-01T12:34:56.789Z","name":"gt_get_coins","params":{"zeta":"1","alpha":"say \"hi\""}})");
  // A null map leaves the "params" member out altogether.
  EXPECT_EQ(AnalyticsEventFile::FormatLine(FixedTime(), "bare", nullptr),
            R"({"time":"2024-05-01T12:34:56.789Z","name":"bare"})");
}

TEST(EventLine, BrokenUtf8IsReplacedNotFatal) {
  // The bytes FF and FE never occur in valid UTF-8, and nlohmann::json throws by default when it
  // writes such text.
  const EventParams params{{"name", std::string("car\xff\xfe")}};
  const std::string line = AnalyticsEventFile::FormatLine(FixedTime(), "x", &params);
  EXPECT_TRUE(nlohmann::json::accept(line));
}

TEST_F(ServicesTest, EventsAreAppendedAcrossRuns) {
  // The reference is used on both sides of the reset, so the bridge object has to outlive a run.
  auto& partner = *engine::PartnerAnalyticsBridge::GetInstance();
  partner.UserBehaviorStatistics("one");
  engine::SdkRuntime::Instance().Reset(dir);  // the next run appends to the same file
  partner.UserBehaviorStatistics("two", {{"k", "v"}});

  auto events = Events("partner.jsonl");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "one");
  EXPECT_EQ(events[1]["name"], "two");
}

TEST_F(ServicesTest, AnUnwritableLogIsReportedOnceAndTheGameGoesOn) {
  // A plain file takes the directory's name, so the directory cannot be created.
  std::ofstream(dir / "analytics") << "a file where the directory should be";
  auto& partner = *engine::PartnerAnalyticsBridge::GetInstance();
  engine::LogCapture log;
  partner.UserBehaviorStatistics("one");
  partner.UserBehaviorStatistics("two");
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Contains("partner.jsonl"));
  EXPECT_EQ(partner.File().LinesWritten(), 0u);

  // Once the directory can be made, events are recorded again.
  std::filesystem::remove(dir / "analytics");
  partner.UserBehaviorStatistics("three");
  // Only "three" is there: the two failed events are lost, not queued.
  EXPECT_EQ(Events("partner.jsonl").size(), 1u);
}

}  // namespace
}  // namespace game::testing
