// The facade's own rules: which implementation Instance() finds, the desktop implementation, and
// when an interstitial may follow a level.
#include <gtest/gtest.h>

#include <algorithm>

#include "AdsFixture.h"
#include "game/archive/Archive.h"
#include "game/services/EditorAdManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game::testing {
namespace {

TEST_F(AdsTest, InstanceFindsTheBindingOnceAndNeverTheDesktopFacade) {
  engine::GameObject::Create("Editor")->AddComponent<EditorAdManager>();
  auto* binding = engine::GameObject::Create("Ads")->AddComponent<AppLovinMaxManager>();
  EXPECT_EQ(&AdSdkManager::Instance(), binding);
  EXPECT_EQ(&AdSdkManager::Instance(), binding);
  EXPECT_DOUBLE_EQ(binding->LastAdShowTime(), -50.0);

  // Without one, a binding of its own that outlives scene loads; its settings file is written.
  AdSdkManager::Reset();
  engine::Engine::Reset();
  engine::GameObject::Create("Editor")->AddComponent<EditorAdManager>();
  AdSdkBase& own = AdSdkManager::Instance();
  ASSERT_NE(dynamic_cast<AppLovinMaxManager*>(&own), nullptr);
  EXPECT_TRUE(own.gameObject()->isPersistent());
  own.Init();
  EXPECT_TRUE(std::filesystem::exists(dir / "ads.json"));
  const auto file = nlohmann::json::parse(ReadFile(dir / "ads.json"));
  EXPECT_EQ(own.placementIdRewardvideo(), file["rewardedAdUnit"]);
  EXPECT_EQ(own.placementIdInterstitial(), file["interstitialAdUnit"]);
  auto& max = dynamic_cast<AppLovinMaxManager&>(own);
  EXPECT_EQ(max.placementId_rewardvideo_ios, max.placementId_rewardvideo_android);
  EXPECT_EQ(max.app_key, file["sdkKey"]);
}

TEST_F(AdsTest, DesktopFacadeGrantsEveryVideoAtOnce) {
  auto* editor = engine::GameObject::Create("Editor")->AddComponent<EditorAdManager>();
  AdSdkManager::SetInstance(editor);
  EXPECT_TRUE(editor->IsRewardedVideoAvailable("any"));
  EXPECT_FALSE(editor->IsInterstitialReady("any"));

  std::vector<std::string> calls;
  auto note = [&calls](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  editor->ShowRewardedVideo("any", note("success"), note("error"), note("close"), note("interrupt"),
                            note("click"));
  editor->ShowInterstitial("any", note("success"), note("fail"), note("close"), nullptr, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"success", "close", "success", "close"}));

  calls.clear();
  AdSdkManager::Instance().ShowRewardedVideoWithScene(AdSceneId::Trial, note("paid"), nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"paid"});
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ad_button_click", "ad_play", "ad_success"}));
  EXPECT_EQ(Archive::GetDayAdCount(), 1);
  EXPECT_DOUBLE_EQ(editor->LastAdShowTime(), 0.0);
}

// The binding keeps its success action after it ran, so a network that reports one reward twice
// must still pay and count that video once; the next video pays again.
TEST_F(AdsTest, OneShownVideoPaysOnceWhateverTheNetworkRepeats) {
  AppLovinMaxManager& ads = StartAds();
  engine::AdNetwork& network = engine::AdNetwork::Instance();
  network.SetPresenter(nullptr);
  int paid = 0;
  for (int video = 1; video <= 2; ++video) {
    TakeEvents();
    ads.ShowRewardedVideoWithScene(
        AdSceneId::NormalSuccess, [&paid] { ++paid; }, nullptr);
    Frames(6 * 60);  // the video runs to its end and the reward arrives
    ASSERT_EQ(paid, video);
    network.rewardedEvents.rewardReceived(ads.placementIdRewardvideo());
    network.rewardedEvents.rewardReceived(ads.placementIdRewardvideo());
    Frames(2);
    EXPECT_EQ(paid, video);
    EXPECT_EQ(Archive::GetDayAdCount(), video);
    const std::vector<std::string> names = TakeEvents();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ad_success"), 1);
  }
}

// Pacing, with ads running unseen: the clock starts 50 s behind, every success restarts it.
class PacingTest : public AdsTest {
 protected:
  AppLovinMaxManager& Start(int openLevel, float interval) {
    RemoteConfig::Singleton().config.interstitialOpenLevel = openLevel;
    RemoteConfig::Singleton().config.interstitialInterval = interval;
    AppLovinMaxManager& ads = StartAds();
    engine::AdNetwork::Instance().SetPresenter(nullptr);
    return ads;
  }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Whether CheckInterstitial showed one; the ad is then closed.
  bool Check(int levelType) {
    TakeEvents();
    RemoteConfig::Singleton().CheckInterstitial(levelType);
    const bool shown = engine::AdNetwork::Instance().IsShowing();
    engine::AdNetwork::Instance().CloseAd();
    Frames(40);  // displayed, hidden, and the next one loaded
    return shown;
  }
};

TEST_F(PacingTest, TheFirstInterstitialWaitsForTheIntervalPlusFiftySeconds) {
  Start(/*openLevel=*/1, /*interval=*/60);
  Seconds(105);  // 31 frames have passed already: 55.5 s on the ad clock
  EXPECT_FALSE(Check(0));
  Seconds(5);  // 61.2 s
  EXPECT_TRUE(Check(0));
  EXPECT_EQ(events.front().params["ad_position"], "interNormalSuccess");
  EXPECT_EQ(events.front().params["ad_type"], "inter");
  // The success restarted the clock (0.65 s ago).
  Seconds(59);
  EXPECT_FALSE(Check(1));
  Seconds(1);
  EXPECT_TRUE(Check(1));
  EXPECT_EQ(events.front().params["ad_position"], "interBonusSuccess");
}

TEST_F(PacingTest, OpenLevelAndVideosHoldInterstitialsBack) {
  struct Case {
    int openLevel;
    int passed;  // levels passed before the check
    bool shown;
  };
  for (const Case c : {Case{-1, 5, false}, Case{3, 1, false}, Case{3, 2, true}, Case{0, 0, true}}) {
    SCOPED_TRACE(c.openLevel * 100 + c.passed);
    AdSdkManager::Reset();
    engine::Engine::Reset();
    engine::PreferenceStore::Instance().Close();
    std::filesystem::remove_all(dir / "prefs");
    ASSERT_TRUE(engine::PreferenceStore::Instance().Open(dir / "prefs"));
    Start(c.openLevel, /*interval=*/10);
    for (int i = 0; i < c.passed; ++i) Archive::AddPassLevelCount();
    Seconds(60);
    EXPECT_EQ(Check(0), c.shown);
  }

  // An earned video holds the next interstitial back for the whole interval.
  AppLovinMaxManager& ads = dynamic_cast<AppLovinMaxManager&>(AdSdkManager::Instance());
  ads.ShowRewardedVideoWithScene(AdSceneId::NormalSuccess, nullptr, nullptr);
  Seconds(5);  // the video runs to its end
  EXPECT_EQ(Archive::GetDayAdCount(), 1);
  Seconds(9);
  EXPECT_FALSE(Check(0));
  Seconds(0.5f);  // 10.2 s after the reward
  EXPECT_TRUE(Check(0));
  EXPECT_EQ(Archive::GetDayAdCount(), 1);
}

TEST_F(PacingTest, DisabledInterstitialsAreAskedForButNeverShown) {
  AppLovinMaxManager& ads = Start(/*openLevel=*/0, /*interval=*/0);
  ads.disableInterstitial = true;
  Seconds(50);
  EXPECT_FALSE(Check(0));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().name, "ad_button_click");
}

}  // namespace
}  // namespace game::testing
