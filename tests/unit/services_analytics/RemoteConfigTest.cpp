// The remote-configuration binding: the dependency check, the fetch of remote_config.json, the
// cache and the "cfg" record.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/Log.h"
#include "platform/sdk/AppVersion.h"
#include "platform/sdk/RemoteConfigService.h"

namespace game::testing {
namespace {

using engine::DependencyStatus;
using engine::FetchFailureReason;
using engine::FetchTaskState;
using engine::LastFetchStatus;

// Looks the service up on each call instead of keeping a reference, as tests here reset the
// SdkRuntime.
engine::RemoteConfigService& Service() { return engine::SdkRuntime::Instance().RemoteConfig(); }

// Init() only starts the work. The first frame finishes the dependency check and sends the fetch;
// the second finishes the fetch and fills the cache and the config.
TEST_F(ServicesTest, DependencyCheckAndFetchEachCompleteOnALaterFrame) {
  WriteFile("remote_config.json", R"({"cfg": {"interstitialOpenLevel": 3, "interstitialInterval": 120}})");
  FireBaseManager::Init();
  // Sent before the dependency check is done, so it is dropped and not queued: the log read at the
  // end holds "in_time" alone.
  FireBaseManager::LogEvent("too_early", nullptr);
  EXPECT_FALSE(FireBaseManager::CanUse());

  Frames(1);
  EXPECT_TRUE(FireBaseManager::CanUse());
  EXPECT_TRUE(FireBaseManager::remoteCfgCache.empty());  // the fetch is still on its way

  engine::LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("Remote data loaded and ready."));
  // An object is cached as compact JSON text with sorted keys, so the interval comes first
  // although the file lists it second.
  EXPECT_EQ(FireBaseManager::remoteCfgCache.at("cfg"),
            R"({"interstitialInterval":120,"interstitialOpenLevel":3})");
  EXPECT_EQ(RemoteConfig::Singleton().config.interstitialOpenLevel, 3);
  EXPECT_FLOAT_EQ(RemoteConfig::Singleton().config.interstitialInterval, 120.0f);

  FireBaseManager::LogEvent("in_time", nullptr);
  auto events = Events("remote_config.jsonl");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "in_time");
}

TEST_F(ServicesTest, UnavailableServiceIsLoggedByStatusAndDropsEvents) {
  // The status must be set before Init(), which starts the check that reads it.
  Service().SimulateDependencyStatus(DependencyStatus::UnavailableMissing);
  engine::LogCapture log;
  FireBaseManager::Init();
  // A good start needs two frames, so after three CanUse() is false because the service is
  // unavailable, not because it is still starting.
  Frames(3);
  EXPECT_FALSE(FireBaseManager::CanUse());
  EXPECT_TRUE(log.Contains("UnavailableMissing"));
  FireBaseManager::LogEvent("lost", nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics" / "remote_config.jsonl"));
}

TEST_F(ServicesTest, BadRemoteFileIsLoggedAndReadsAsNoValues) {
  // The first text does not parse; the other two are valid JSON but not objects, so they hold no
  // named values.
  for (const char* text : {"{not json", "[1, 2]", "\"cfg\""}) {
    SCOPED_TRACE(text);
    // Both the binding and the SDK runtime start afresh for each text, so every pass runs its own
    // check and fetch.
    FireBaseManager::Reset();
    engine::SdkRuntime::Instance().Reset(dir);
    WriteFile("remote_config.json", text);
    engine::LogCapture log;
    FireBaseManager::Init();
    Frames(2);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("remote_config.json"));
    EXPECT_TRUE(FireBaseManager::remoteCfgCache.empty());
    EXPECT_EQ(RemoteConfig::Singleton().config.interstitialOpenLevel, -1);
  }
}

TEST_F(ServicesTest, NumberTooLargeForADoubleCostsOnlyItsOwnSetting) {
  // Oversized numbers sit at three depths. Inside "cfg" and at the top level the member is left
  // out, so the default or a missing key results. In an array the element becomes null, which
  // keeps the positions of the others: [1, 2e999] is cached as [1,null].
  WriteFile("remote_config.json", R"({"cfg": {"interstitialOpenLevel": 3, "interstitialInterval": 1e400,
                                            "url": "https://example.org"},
                                    "limit": -1E+400, "steps": [1, 2e999], "retries": 7})");
  engine::LogCapture log;
  FireBaseManager::Init();
  Frames(2);
  const RemoteConfig::Config& cfg = RemoteConfig::Singleton().config;
  EXPECT_EQ(cfg.interstitialOpenLevel, 3);
  EXPECT_FLOAT_EQ(cfg.interstitialInterval, RemoteConfig::Config().interstitialInterval);
  EXPECT_EQ(cfg.url, "https://example.org");
  EXPECT_EQ(FireBaseManager::remoteCfgCache.count("limit"), 0u);
  EXPECT_EQ(FireBaseManager::remoteCfgCache.at("steps"), "[1,null]");
  EXPECT_EQ(FireBaseManager::remoteCfgCache.at("retries"), "7");
  EXPECT_TRUE(
      log.Contains("\"cfg\".\"interstitialInterval\" is 1e400, too large for a number; leaving it out"));
  EXPECT_TRUE(log.Contains("\"limit\" is -1E+400, too large"));
  EXPECT_TRUE(log.Contains("\"steps\"[1] is 2e999, too large"));
  // One error for each oversized number: the interval, the limit and the second step.
  EXPECT_EQ(log.Errors().size(), 3u);
  // The config belongs to a singleton that outlives the test, so the defaults are put back for
  // whichever test runs next.
  RemoteConfig::Singleton().config = RemoteConfig::Config();
}

TEST_F(ServicesTest, FetchThatDoesNotSucceedLeavesTheCacheAlone) {
  struct Case {
    FetchTaskState state;
    LastFetchStatus status;
    FetchFailureReason reason;
    const char* completion;
    const char* outcome;
  };
  // The task state picks the first log line, and the status with its reason picks the second. The
  // last row shows that a completed task is not enough: with the status still pending, nothing is
  // loaded.
  const Case cases[] = {
      {FetchTaskState::Canceled, LastFetchStatus::Failure, FetchFailureReason::Error, "Fetch canceled.",
       "Fetch failed for unknown reason"},
      {FetchTaskState::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled,
       "Fetch encountered an error.", "Fetch throttled until 2024-05-01T13:00:00.000Z"},
      {FetchTaskState::Completed, LastFetchStatus::Pending, FetchFailureReason::None,
       "Fetch completed successfully!", "Latest Fetch call still pending."},
  };
  // The file offers a usable level of 3, so a config still at -1 afterwards proves that the values
  // were not applied.
  WriteFile("remote_config.json", R"({"cfg": {"interstitialOpenLevel": 3}})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    FireBaseManager::Reset();
    // Placed after Reset() and before the fetch. A final size of 1 then shows that the failed
    // fetch neither added a value nor replaced the cache.
    FireBaseManager::remoteCfgCache["kept"] = "1";
    engine::RemoteConfigService::FetchOutcome outcome;
    outcome.state = c.state;
    outcome.status = c.status;
    outcome.reason = c.reason;
    // sys_days counts in UTC, so 13:00 here appears unchanged in the expected text,
    // 2024-05-01T13:00:00.000Z.
    outcome.throttledEndTime =
        std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours(13);
    Service().SimulateNextFetch(outcome);
    engine::LogCapture log;
    FireBaseManager::Init();
    Frames(2);
    EXPECT_TRUE(log.Contains(c.completion));
    EXPECT_TRUE(log.Contains(c.outcome));
    EXPECT_FALSE(log.Contains("Remote data loaded and ready."));
    EXPECT_EQ(FireBaseManager::remoteCfgCache.size(), 1u);
    EXPECT_EQ(RemoteConfig::Singleton().config.interstitialOpenLevel, -1);
  }
}

TEST_F(ServicesTest, RemoteValuesReadAsTheAskedType) {
  // The cache is filled by hand, so the reads need no Init() and no frames. Values are stored as
  // text and converted when read.
  FireBaseManager::remoteCfgCache = {{"int", "42"},         {"spaced", " 7 "}, {"float", "2.5"},
                                     {"big", "9000000000"}, {"yes", "true"},   {"no", "0"},
                                     {"junk", "4x"}};
  // The type of the default decides the conversion, and the default itself is returned when the
  // key is missing or the text does not fit.
  EXPECT_EQ(FireBaseManager::GetRemoteConfigPara("int", 1), 42);
  EXPECT_EQ(FireBaseManager::GetRemoteConfigPara("spaced", 1), 7);
  EXPECT_FLOAT_EQ(FireBaseManager::GetRemoteConfigPara("float", 1.0f), 2.5f);
  // 9000000000 is above the int limit of 2147483647, so it reads only with a 64-bit default; the
  // same key with an int default falls back to 5 below.
  EXPECT_EQ(FireBaseManager::GetRemoteConfigPara("big", std::int64_t{1}), 9000000000LL);
  EXPECT_TRUE(FireBaseManager::GetRemoteConfigPara("yes", false));
  EXPECT_FALSE(FireBaseManager::GetRemoteConfigPara("no", true));
  EXPECT_EQ(FireBaseManager::GetRemoteConfigPara("missing", "{}"), "{}");
  // Asked for as text, "4x" needs no conversion and comes back as it is. As an int it is rejected
  // whole, not cut to 4.
  EXPECT_EQ(FireBaseManager::GetRemoteConfigPara("junk", "d"), "4x");
  engine::LogCapture log;
  EXPECT_EQ(FireBaseManager::GetRemoteConfigPara("junk", 5), 5);
  EXPECT_EQ(FireBaseManager::GetRemoteConfigPara("big", 5), 5);  // out of int range
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(RemoteConfigRecord, EmptyRecordKeepsValuesAndBadMembersKeepDefaults) {
  auto& rc = RemoteConfig::Singleton();
  // A plain TEST has no fixture to prepare the singleton, so this one sets the defaults itself at
  // the start and again at the end.
  rc.config = RemoteConfig::Config();
  rc.Load(R"({"interstitialOpenLevel": 0, "url": "https://example.org"})");
  EXPECT_EQ(rc.config.interstitialOpenLevel, 0);
  // An empty record changes nothing: the level stays at the loaded 0 and does not return to the
  // default of -1.
  rc.Load("{}");
  EXPECT_EQ(rc.config.interstitialOpenLevel, 0);
  EXPECT_EQ(rc.config.url, "https://example.org");

  engine::LogCapture log;
  // A record with members starts from the defaults, not from the current values: the unusable
  // "soon" gives -1, not the 0 loaded earlier.
  rc.Load(R"({"interstitialOpenLevel": "soon", "interstitialInterval": 60})");
  EXPECT_EQ(rc.config.interstitialOpenLevel, -1);
  EXPECT_FLOAT_EQ(rc.config.interstitialInterval, 60.0f);
  EXPECT_EQ(rc.config.version, engine::AppVersion::Get());
  EXPECT_TRUE(log.Contains("interstitialOpenLevel"));

  // Text that does not parse leaves the config as it was, so the interval of 60 from the previous
  // record remains.
  rc.Load("not json");
  EXPECT_FLOAT_EQ(rc.config.interstitialInterval, 60.0f);
  rc.config = RemoteConfig::Config();
}

}  // namespace
}  // namespace game::testing
