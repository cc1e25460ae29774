// The ads facade's start-up side: finding the binding, its settings, the ad buttons it follows.
#include <gtest/gtest.h>

#include <memory>

#include "ServicesFixture.h"
#include "game/services/LocalAdSdk.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdNetworkSettings.h"
#include "platform/ui/UIPackage.h"

namespace game::testing {
namespace {

// A binding that always has a video ready.
class ReadyAds : public AdSdkBase {
 public:
  // It ignores the placement id, so the ad buttons see a ready video whichever ad unit is asked
  // about.
  bool IsRewardedVideoAvailable(const std::string&) override { return true; }
};

// Each test starts and ends with an empty UIManager and no leftover UI packages, because both are
// shared by the whole process and would carry over into the next test.
class AdsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    UIManager::Singleton().Reset();
    // The two icons the ad buttons switch between, as package "Main" has them.
    engine::ui::UIPackage::AddPackageFromText(
        R"({"name":"Main","items":[{"name":"video","kind":"image"},{"name":"AdLoading","kind":"component"}]})");
    // The package text is registered first, so the name "Main" can be resolved when it is loaded
    // here.
    UIManager::Singleton().LoadPackage("Main");
  }
  void TearDown() override {
    UIManager::Singleton().Reset();
    engine::ui::UIPackage::RemoveAllPackages();
    ServicesTest::TearDown();
  }
};

TEST_F(AdsTest, WithoutABindingTheLocalFacadeReadsItsSettings) {
  // Only loadSeconds holds a bad value. The other two fields are valid and must still be taken, so
  // one refused field does not discard the file.
  WriteFile("ads_settings.json", R"({"rewardedAdUnit": "rv-1", "rewardedFill": 0.5, "loadSeconds": -3})");
  engine::LogCapture log;
  AdSdkBase& ads = AdSdkManager::Instance();
  ads.Init();
  // Instance() hands out the base type, while settings() is reached through LocalAdSdk. The cast
  // also proves that the local facade was chosen.
  auto* local = dynamic_cast<LocalAdSdk*>(&ads);
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(ads.isInit);
  EXPECT_EQ(ads.placementIdRewardvideo(), "rv-1");
  EXPECT_DOUBLE_EQ(local->settings().rewardedFill, 0.5);
  EXPECT_DOUBLE_EQ(local->settings().loadSeconds, 1.0);  // refused, default kept
  EXPECT_TRUE(log.Contains("loadSeconds"));
  EXPECT_EQ(&AdSdkManager::Instance(), &ads);  // found once and kept
  // No ad has been shown in this test, so this is the starting value.
  EXPECT_DOUBLE_EQ(ads.LastAdShowTime(), -50.0);
}

TEST_F(AdsTest, ABindingInTheSceneIsPreferred) {
  // The component has to exist before the first Instance() call, since the facade is looked up
  // once and then kept.
  auto* binding = engine::GameObject::Create("Ads")->AddComponent<ReadyAds>();
  EXPECT_EQ(&AdSdkManager::Instance(), binding);
}

TEST_F(AdsTest, BrokenSettingsFileKeepsTheDefaults) {
  engine::LogCapture log;
  // The text breaks off after the colon. The second argument is the source name that the logged
  // message must carry.
  const auto settings = engine::AdNetworkSettings::Parse("{\"rewardedFill\": ", "test");
  EXPECT_TRUE(log.Contains("test"));
  EXPECT_DOUBLE_EQ(settings.rewardedFill, engine::AdNetworkSettings{}.rewardedFill);
}

TEST_F(AdsTest, AdButtonsAreFollowedOnceAndDroppedWhenGone) {
  engine::GameObject::Create("Ads")->AddComponent<ReadyAds>();
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  AdSdkManager::AddHandle(a);
  // Adding the same handle again changes nothing: three calls leave two entries.
  AdSdkManager::AddHandle(a);
  AdSdkManager::AddHandle(b);
  EXPECT_EQ(AdSdkManager::listenerUIObjs().size(), 2u);
  EXPECT_EQ(AdSdkManager::adResUrl(), "ui://Main/video");
  EXPECT_EQ(AdSdkManager::loadingResUrl(), "ui://Main/AdLoading");

  std::vector<std::string> icons;
  AdSdkManager::SetIconApplier([&](const UIObjectRef&, const std::string& url) { icons.push_back(url); });
  (void)AdSdkManager::Instance();
  // This drops the last strong reference to b. The entry can only disappear if the list itself
  // does not keep its objects alive.
  b.reset();
  // At 60 frames a second, 31 frames last about 0.517 s, just enough for one sync to run.
  Frames(31);  // the sync runs every 0.5 s
  EXPECT_EQ(AdSdkManager::listenerUIObjs().size(), 1u);
  ASSERT_FALSE(icons.empty());
  EXPECT_EQ(icons.back(), "ui://Main/video");
}

}  // namespace
}  // namespace game::testing
