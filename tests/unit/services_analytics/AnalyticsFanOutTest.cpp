// The analytics entry point: which sinks see an event, in which order, in which text form.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ServicesFixture.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BranchIOManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/DeepLinkSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"

namespace game::testing {
namespace {

// Starts the real managers on top of the services fixture. The tests then send events through
// AnalyticsManager and read back the log file of each sink.
class AnalyticsTest : public ServicesTest {
 protected:
  // The start scene's services; `fromLink` opens the run from a deep link with a control parameter.
  void StartServices(bool fromLink) {
    // The link is put in place before BranchIOManager is created, so that its session finds it.
    // Without a link that manager never reaches isInit, and its sink stays silent.
    if (fromLink) {
      engine::DeepLink link;
      link.title = "promo";
      link.controlParams["$deeplink_path"] = "garage";
      engine::SdkRuntime::Instance().DeepLink().SimulateLaunchLink(link);
    }
    // Both managers sit on one game object, so destroying the object of `analytics` takes both
    // away.
    auto* root = engine::GameObject::Create("Services");
    analytics = root->AddComponent<AnalyticsManager>();
    root->AddComponent<BranchIOManager>();
    FireBaseManager::Init();
    Frames(3);  // dependency check, session, fetch
  }

  // Owned by its game object, not by the fixture; null until StartServices has run.
  AnalyticsManager* analytics = nullptr;
};

TEST_F(AnalyticsTest, EveryValueReachesEverySinkAsText) {
  StartServices(/*fromLink=*/true);
  // Two of the sinks drop events until they are ready. Checking this first keeps a missing event
  // from looking like a conversion error.
  ASSERT_TRUE(FireBaseManager::CanUse());
  ASSERT_TRUE(BranchIOManager::Instance->isInit);

  // The values cover the conversions that could go wrong: 1.0f loses its decimals and becomes "1",
  // 5000000000 does not fit in 32 bits, 0.1 must not show rounding digits, and true is written
  // "True" with a capital.
  const Params params{{"map_level", 3},      {"duration", 12.5f}, {"adMultiple", 1.0f}, {"result", "success"},
                      {"big", 5000000000LL}, {"ratio", 0.1},      {"flag", true}};
  AnalyticsManager::LogEvent("gt_end_play", params);

  // JSON objects compare without regard to member order, so this checks names and texts only.
  const nlohmann::json expected = {{"map_level", "3"},    {"duration", "12.5"},  {"adMultiple", "1"},
                                   {"result", "success"}, {"big", "5000000000"}, {"ratio", "0.1"},
                                   {"flag", "True"}};
  for (const char* file : {"remote_config.jsonl", "partner.jsonl", "deeplink.jsonl"}) {
    SCOPED_TRACE(file);
    auto events = Events(file);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "gt_end_play");
    EXPECT_EQ(events[0]["params"], expected);
  }
}

TEST_F(AnalyticsTest, SinksAreCalledInOrderAndAFailingSinkSkipsTheRest) {
  StartServices(/*fromLink=*/true);
  std::vector<std::string> order;
  bool partnerFails = false;
  // The observer records the file before it throws, so a failing partner sink still appears in
  // `order`. The exception comes up through the partner's own call, as a failure in the bridge
  // would.
  engine::AnalyticsEventFile::SetObserver([&](std::string_view file, std::string_view) {
    order.emplace_back(file);
    if (partnerFails && file == "partner.jsonl") throw std::runtime_error("bridge down");
  });

  AnalyticsManager::LogEvent("first");
  EXPECT_EQ(order, (std::vector<std::string>{"remote_config.jsonl", "partner.jsonl", "deeplink.jsonl"}));

  order.clear();
  partnerFails = true;
  engine::LogCapture log;
  // LogEvent catches the exception and logs its text. The deep link sink comes after the partner,
  // so it does not get this event.
  EXPECT_NO_THROW(AnalyticsManager::LogEvent("second"));
  EXPECT_EQ(order, (std::vector<std::string>{"remote_config.jsonl", "partner.jsonl"}));
  EXPECT_TRUE(log.Contains("bridge down"));

  // The failure belonged to that event only.
  order.clear();
  partnerFails = false;
  AnalyticsManager::LogEvent("third");
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(AnalyticsTest, WithoutADeepLinkTheDeepLinkSinkSendsNothing) {
  StartServices(/*fromLink=*/false);
  AnalyticsManager::LogEvent("gt_start_play", Params{{"play_type", "normal"}});
  // The second event is sent some frames later, to show that the sink is not merely waiting for
  // its session.
  Frames(5);
  AnalyticsManager::LogEvent("gt_end_play");

  EXPECT_FALSE(BranchIOManager::Instance->isInit);
  // Events() returns an empty list for a missing file as well, so the file's absence is checked
  // directly.
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics" / "deeplink.jsonl"));
  EXPECT_EQ(Events("partner.jsonl").size(), 2u);
  EXPECT_EQ(Events("remote_config.jsonl").size(), 2u);
}

TEST_F(AnalyticsTest, DeepLinkSessionOutcomesAreLogged) {
  {
    // The capture opens before the services start, because the session logs its outcome during
    // start-up. The block closes it before the second run.
    engine::LogCapture log;
    StartServices(/*fromLink=*/true);
    EXPECT_TRUE(log.Contains("Deeplink params : "));
    EXPECT_TRUE(log.Contains("garage"));
  }
  engine::Engine::Reset();
  engine::SdkRuntime::Instance().Reset(dir);
  // The error is set after the runtime reset, so that it belongs to the new run, and before the
  // services start. A link is simulated too, yet the error decides the outcome.
  engine::SdkRuntime::Instance().DeepLink().SimulateSessionError("no network");
  engine::LogCapture log;
  StartServices(/*fromLink=*/true);
  EXPECT_TRUE(log.Contains("Error : no network"));
  EXPECT_FALSE(BranchIOManager::Instance->isInit);
}

// A missing map and an empty one stay distinguishable in the log: the first leaves "params" out,
// the second writes an empty object.
TEST_F(AnalyticsTest, PartnerGetsTheNameAloneWhenThereIsNoMap) {
  StartServices(/*fromLink=*/false);
  AnalyticsManager::LogEvent("no_map");
  AnalyticsManager::LogEvent("empty_map", Params{});

  auto events = Events("partner.jsonl");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].contains("params"));
  EXPECT_EQ(events[1]["params"], nlohmann::json::object());
}

TEST_F(AnalyticsTest, RunTimeIsReportedEvery30SecondsWhileTheManagerLives) {
  StartServices(/*fromLink=*/false);
  analytics->Init();
  EXPECT_TRUE(engine::SdkRuntime::Instance().GameAnalytics().IsInitialized());
  analytics->Init();  // a second start must not double the reports

  engine::Time::SetTimeScale(0.0f);  // paused game: running time still counts
  // 3660 frames are 61 seconds, so reports fall due at 30 and 60 seconds. Two timers would have
  // written four.
  Frames(60 * 61);
  engine::Time::SetTimeScale(1.0f);
  // Reads the file anew on each call, so the count can be taken before and after the manager is
  // destroyed.
  auto runTime = [&] {
    int n = 0;
    for (const auto& e : Events("partner.jsonl")) {
      if (e["name"] == "Event_GameRunTime") {
        EXPECT_EQ(e["params"], (nlohmann::json{{"time", "30"}}));
        ++n;
      }
    }
    return n;
  };
  EXPECT_EQ(runTime(), 2);

  engine::Object::DestroyImmediate(analytics->gameObject());
  // Another 31 seconds would bring at least one more report if the timer had outlived its manager.
  Frames(60 * 31);
  EXPECT_EQ(runTime(), 2);
}

TEST_F(AnalyticsTest, ASecondManagerIsRefused) {
  StartServices(/*fromLink=*/false);
  engine::LogCapture log;
  auto* other = engine::GameObject::Create("Other")->AddComponent<AnalyticsManager>();
  EXPECT_TRUE(log.Contains("An instance of this singleton already exists."));
  EXPECT_EQ(AnalyticsManager::Instance.Get(), analytics);
  // The check is repeated a frame later, in case deferred work changes Instance. `other` is
  // compared by address only, so it need not still exist.
  Frames(1);
  EXPECT_NE(AnalyticsManager::Instance.Get(), other);
  EXPECT_EQ(AnalyticsManager::Instance.Get(), analytics);
}

}  // namespace
}  // namespace game::testing
