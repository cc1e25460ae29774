// The remote configuration fetched over HTTPS from the address of services.json (or the command
// line's), from the local test server with its own certificate authority named as the extra one.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "game/services/FireBaseManager.h"
#include "game/services/RemoteConfig.h"
#include "platform/core/Log.h"
#include "platform/net/NetSettings.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/sdk/ServiceSettings.h"
#include "support/TestHttpServer.h"
#include "support/TestSession.h"

namespace game::testing {
namespace {

// Runs the remote configuration fetch from settings file to parsed record. Write stores documents
// in the directory the server serves, Configure writes and applies services.json, and Launch
// starts FireBaseManager and steps frames until the log names an outcome. The tests then read the
// log, remoteCfgCache and the RemoteConfig singleton. The clock is pinned to 12:34:56 so that the
// end of a throttle can be checked to the second. The last test parses service settings from plain
// text and needs no server.
std::chrono::system_clock::time_point FixedTime() {
  using namespace std::chrono;
  return sys_days{year{2024} / 5 / 1} + hours(12) + minutes(34) + seconds(56);
}

engine::RemoteConfigService& Service() { return engine::SdkRuntime::Instance().RemoteConfig(); }

class RemoteFetchTest : public testsession::SessionTest {
 protected:
  RemoteFetchTest() : SessionTest({.name = "net-remote"}) {}

  void SetUp() override {
    SessionTest::SetUp();
    std::filesystem::create_directories(dir / "certs");
    // The server serves the data directory itself, so whatever Write stores there can be fetched
    // by name. Its certificates go into the directory made just before, where Configure points
    // extraCaFile.
    server = std::make_unique<testsupport::TestHttpServer>(dir / "certs", dir);
    ASSERT_TRUE(server->ready());
    // The singleton outlives a test, so it starts from a default record; otherwise values loaded
    // by an earlier test could pass for this one's.
    RemoteConfig::Singleton().config = RemoteConfig::Config();
  }
  void TearDown() override {
    // Puts the network settings back to their defaults, so the test authority is not carried into
    // later tests.
    engine::Net::Configure({});
    server.reset();
    SessionTest::TearDown();
  }

  void Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // services.json naming `url` and the test authority by a path relative to the data directory.
  void Configure(const std::string& url, const std::string& flag = "") const {
    // The address is pasted in without escaping, so it must not contain quotes or backslashes.
    Write("services.json", R"({"remoteConfigUrl": ")" + url + R"(", "extraCaFile": "certs/test-ca.pem"})");
    engine::ApplyServiceSettings(dir, flag);
  }
  // A fresh launch's fetch, run until its outcome is logged.
  void Launch(const engine::LogCapture& log) {
    // The clock is set before Init, which starts the fetch, so times worked out from the answer
    // use the fixed one.
    FireBaseManager::Reset();
    engine::SdkRuntime::Instance().SetClock(FixedTime);
    FireBaseManager::Init();
    // Failures end the wait as well as success. An outcome left from an earlier launch would end
    // it at once, so each launch needs a new LogCapture, made before this call.
    ASSERT_TRUE(testsupport::FramesUntil([&] {
      return log.Contains("Remote data loaded and ready.") || log.Contains("Fetch failed") ||
             log.Contains("Fetch throttled") || log.Contains("still pending");
    }));
  }

  std::unique_ptr<testsupport::TestHttpServer> server;
};

TEST_F(RemoteFetchTest, TheRecordComesFromTheConfiguredAddress) {
  Write("cfg.json", R"({"cfg": {"interstitialOpenLevel": 4, "interstitialInterval": 90}, "other": 5})");
  engine::LogCapture log;
  Configure(server->Https("/file?name=cfg.json"));
  // The address is logged only up to its path; the query is cut off.
  EXPECT_TRUE(log.Contains("remote config: fetching from " + server->Https("/file")));
  EXPECT_FALSE(log.Contains("name=cfg.json"));  // queries may carry keys: never logged
  Launch(log);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  // The cache holds each top-level member as text, so the number 5 is found as "5", while the
  // "cfg" member also fills the RemoteConfig record.
  EXPECT_EQ(FireBaseManager::remoteCfgCache.at("other"), "5");
  EXPECT_EQ(RemoteConfig::Singleton().config.interstitialOpenLevel, 4);
  EXPECT_FLOAT_EQ(RemoteConfig::Singleton().config.interstitialInterval, 90.0f);
}

TEST_F(RemoteFetchTest, TheCommandLineAddressTakesThePlaceOfTheFiles) {
  Write("cfg.json", R"({"cfg": {"interstitialOpenLevel": 2}})");
  engine::LogCapture log;
  // The file's address answers with a 500, so the level 2 checked below can only have come from
  // the command line's address.
  Configure(server->Https("/status?code=500"), server->Https("/file?name=cfg.json"));
  Launch(log);
  EXPECT_EQ(RemoteConfig::Singleton().config.interstitialOpenLevel, 2);
}

TEST_F(RemoteFetchTest, FailedFetchesAndBadBodiesKeepTheDefaults) {
  Write("not-json.json", "{\"cfg\": {not json");
  Write("not-object.json", "[1, 2, 3]");
  // The brackets balance, so this is valid JSON and is refused for its depth, not its syntax.
  Write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
  // The padding alone is 1200 * 1024 = 1,228,800 bytes, enough to pass the size cap.
  Write("huge.json", "{\"pad\": \"" + std::string(1200 * 1024, 'x') + "\"}");
  struct Case {
    // Completion and outcome are two separate log lines expected from one launch; reason is a
    // fragment of the detail, and an empty one skips that check.
    std::string name, url, completion, outcome, reason;
  };
  // For the throttled case the server asks for 120 seconds, and 12:34:56 plus two minutes gives
  // the logged 12:36:56.
  const Case cases[] = {
      {"throttled", server->Https("/throttle?after=120"), "Fetch encountered an error.",
       "Fetch throttled until 2024-05-01T12:36:56.000Z", ""},
      {"server error", server->Https("/status?code=500"), "Fetch encountered an error.",
       "Fetch failed for unknown reason", "HTTP 500"},
      {"untrusted server", server->Untrusted("/file?name=cfg.json"), "Fetch encountered an error.",
       "Fetch failed for unknown reason", "certificate"},
      {"closed mid-body", server->Https("/short?n=500&sent=20"), "Fetch encountered an error.",
       "Fetch failed for unknown reason", "partial"},
      {"not JSON", server->Https("/file?name=not-json.json"), "Fetch encountered an error.",
       "Fetch failed for unknown reason", "not valid JSON"},
      {"not an object", server->Https("/file?name=not-object.json"), "Fetch encountered an error.",
       "Fetch failed for unknown reason", "not a JSON object"},
      {"deeply nested", server->Https("/file?name=deep.json"), "Fetch encountered an error.",
       "Fetch failed for unknown reason", "nested deeper"},
      {"huge", server->Https("/file?name=huge.json"), "Fetch encountered an error.",
       "Fetch failed for unknown reason", "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset runtime, so the throttling from the first case cannot decide
    // the outcome of the next ones.
    engine::SdkRuntime::Instance().Reset(dir);
    engine::LogCapture log;
    Configure(c.url);
    Launch(log);
    EXPECT_TRUE(log.Contains(c.completion));
    EXPECT_TRUE(log.Contains(c.outcome));
    if (!c.reason.empty()) EXPECT_TRUE(log.Contains(c.reason));
    EXPECT_FALSE(log.Contains("Remote data loaded and ready."));
    EXPECT_TRUE(FireBaseManager::remoteCfgCache.empty());
    // -1 is the default of a new record, so a failed fetch must not have written to it.
    EXPECT_EQ(RemoteConfig::Singleton().config.interstitialOpenLevel, -1);
  }
}

// Members are judged one by one: the numeric version and the quoted level are logged and skipped,
// while the valid interval of 45 beside them is still taken.
TEST_F(RemoteFetchTest, WrongTypesInTheRecordKeepTheirDefaults) {
  Write("cfg.json", R"({"cfg": {"version": 7, "interstitialOpenLevel": "3", "interstitialInterval": 45}})");
  engine::LogCapture log;
  Configure(server->Https("/file?name=cfg.json"));
  Launch(log);
  EXPECT_TRUE(log.Contains("\"version\" has the wrong type"));
  EXPECT_TRUE(log.Contains("\"interstitialOpenLevel\" has the wrong type"));
  EXPECT_EQ(RemoteConfig::Singleton().config.interstitialOpenLevel, -1);
  EXPECT_FLOAT_EQ(RemoteConfig::Singleton().config.interstitialInterval, 45.0f);
  EXPECT_FALSE(RemoteConfig::Singleton().updateAvailable);
}

TEST_F(RemoteFetchTest, ASecondFetchWhileOneIsOnItsWayFindsItPending) {
  Configure(server->Https("/silent"));
  // The silent route gives no answer, so this fetch is still in flight when the second one is
  // asked for.
  Service().FetchAsync(std::chrono::seconds(0), nullptr);
  bool answered = false;
  // Starts as a value the test does not expect, so Pending can only have been written by the
  // callback.
  engine::LastFetchStatus seen = engine::LastFetchStatus::Success;
  Service().FetchAsync(std::chrono::seconds(0), [&](engine::FetchTaskState) {
    answered = true;
    seen = Service().Info().lastFetchStatus;
  });
  // Two frames are enough because the second fetch is answered at once and does not wait for the
  // first.
  Frames(2);
  EXPECT_TRUE(answered);
  EXPECT_EQ(seen, engine::LastFetchStatus::Pending);
}

TEST(ServiceSettings, BadMembersAreLoggedAndKeepTheirDefaults) {
  struct Case {
    const char* text;
    const char* url;
    std::uint64_t cap;
  };
  // Taken from a default NetSettings, so the cases stay right if the default cap changes.
  const std::uint64_t defaultCap = engine::NetSettings{}.maxResponseBytes;
  // Only the first case has usable members. A cap that is negative, zero or a string falls back to
  // the default, as does an address that is not a string or has the file scheme; broken or deeply
  // nested text loses everything but does not throw.
  const Case cases[] = {
      {R"({"remoteConfigUrl": "https://a.example/c.json", "maxResponseBytes": 1000})",
       "https://a.example/c.json", 1000},
      {R"({"remoteConfigUrl": 5, "maxResponseBytes": -1})", "", defaultCap},
      {R"({"remoteConfigUrl": "file:///etc/passwd", "maxResponseBytes": "big"})", "", defaultCap},
      {R"({"maxResponseBytes": 0, "extraCaFile": []})", "", defaultCap},
      {"not json", "", defaultCap},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "", defaultCap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto settings = engine::ServiceSettings::Parse(c.text, "services.json", "/data");
    EXPECT_EQ(settings.remoteConfigUrl, c.url);
    EXPECT_EQ(settings.maxResponseBytes, c.cap);
    EXPECT_TRUE(settings.extraCaFile.empty());
  }
  // A relative authority path is joined to the data directory given as the last argument; an
  // absolute one, as in the next check, is kept.
  EXPECT_EQ(engine::ServiceSettings::Parse(R"({"extraCaFile": "ca.pem"})", "s", "/data").extraCaFile,
            "/data/ca.pem");
  EXPECT_EQ(engine::ServiceSettings::Parse(R"({"extraCaFile": "/etc/ca.pem"})", "s", "/data").extraCaFile,
            "/etc/ca.pem");
}

}  // namespace
}  // namespace game::testing
