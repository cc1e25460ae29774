// Rewarded videos and interstitials through the facade, played in their overlay window: the order
// of the screen's actions, the analytics events, the day's video count, the ad clock.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/archive/Archive.h"
#include "game/services/AdVideoWindow.h"
#include "platform/core/Log.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UITextField.h"

namespace game::testing {
namespace {

// Plays ads through the facade with the window manager running, so they appear in an
// AdVideoWindow. What the screen is told collects in `calls`, what analytics is told in the
// inherited `events`, and the tests compare both with the window's state frame by frame.
class OverlayTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    StartUi();
  }
  // Null when the window isn't open, which is how the tests see that it has closed. They ask again
  // after a close instead of keeping an old pointer.
  static AdVideoWindow* Window() {
    return dynamic_cast<AdVideoWindow*>(UIManager::Singleton().GetWindow(AdVideoWindow::kName));
  }
  // Asks for a video at "NormalSuccess", recording the screen's actions.
  void RequestVideo(AdSdkBase& ads) {
    ads.ShowRewardedVideoWithScene(
        AdSceneId::NormalSuccess, [this] { calls.push_back("success"); }, [this] { calls.push_back("fail"); },
        [this] { calls.push_back("interrupted"); });
  }
  std::vector<std::string> calls;
};

TEST_F(OverlayTest, AVideoThatRunsToItsEndPaysOnceAndClosesItsWindow) {
  // The default 31 frames are one for the network to initialise and 30 for the 0.5 s load.
  AppLovinMaxManager& ads = StartAds();
  ASSERT_TRUE(ads.IsRewardedVideoAvailable(ads.placementIdRewardvideo()));
  // Drops whatever start-up logged, so the next list holds this request's events alone.
  TakeEvents();
  RequestVideo(ads);
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ad_button_click", "ad_play"}));
  AdVideoWindow* window = Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(UIManager::Singleton().GetOpenWindowLayer(AdVideoWindow::kName), UILayer::God);
  EXPECT_FALSE(UIManager::Singleton().CanOprScene());
  ASSERT_TRUE(window->uis.valid());
  // Page 0 is the rewarded video; the interstitial test expects page 1.
  EXPECT_EQ(window->uis.kindCtr->selectedIndex(), 0);
  EXPECT_EQ(window->uis.countTxt->text(), "5");
  // The name the autopilot presses.
  EXPECT_EQ(UIManager::Singleton().GetWindowChildByPath("AdVideoWindow/closeBtn"), window->uis.closeBtn);

  // The video lasts 5 s, or 300 frames: 60 leave 4 s on the counter, 239 more make 299, and the
  // single frame after that ends it.
  Frames(60);
  EXPECT_EQ(window->uis.countTxt->text(), "4");
  Frames(239);  // one frame before the end
  EXPECT_TRUE(calls.empty());
  EXPECT_NE(Window(), nullptr);
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"success"});
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(UIManager::Singleton().CanOprScene());
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"ad_success"});
  EXPECT_EQ(Archive::GetDayAdCount(), 1);
  // The success has just set the ad clock back to zero; before a first success it counts up from
  // -50 s.
  EXPECT_LT(ads.LastAdShowTime(), 0.1);

  Frames(120);  // the next video loads; nothing more reaches the screen
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable(ads.placementIdRewardvideo()));
}

TEST_F(OverlayTest, ClosingAVideoEarlyIsAnInterruptWithoutReward) {
  AppLovinMaxManager& ads = StartAds();
  RequestVideo(ads);
  // 1.5 s into a 5 s video, well before the reward is due.
  Frames(90);
  TakeEvents();
  ASSERT_NE(Window(), nullptr);
  Window()->uis.closeBtn->FireClick();
  EXPECT_EQ(Window(), nullptr);  // closes at once
  // The window goes away inside the click, but the screen's action is checked after one more
  // frame, when the network has reported the ad as hidden.
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"interrupted"});
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"ad_interrupt"});
  EXPECT_EQ(Archive::GetDayAdCount(), 0);
  EXPECT_LT(ads.LastAdShowTime(), 0.0);  // the ad clock only restarts on a success
  // Longer than the whole 300-frame video, so a reward still pending after the close would show up
  // as a second call.
  Frames(400);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(OverlayTest, AVideoThatNeverEndsCanAlwaysBeClosed) {
  // Written before StartAds(), so that the facade's Init() finds these settings instead of
  // creating the defaults.
  WriteSettings(R"({"videoSeconds": 100000000})");
  AppLovinMaxManager& ads = StartAds();
  RequestVideo(ads);
  Frames(630);  // 10.5 s
  ASSERT_NE(Window(), nullptr);
  // 100000000 s less 10.5 s leaves 99999989.5 s, which the counter shows as 99999990.
  EXPECT_EQ(Window()->uis.countTxt->text(), "99999990");
  // The back key ends the video as the close button does: the screen hears "interrupted" and gets
  // no reward.
  Window()->OnSystemBackKey();
  Frames(1);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"interrupted"});
  EXPECT_TRUE(UIManager::Singleton().CanOprScene());
  // The game goes on: the next video plays as usual.
  Frames(31);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable(ads.placementIdRewardvideo()));
}

TEST_F(OverlayTest, DisplayFailuresReachTheScreenAsFail) {
  WriteSettings(R"({"displayFailureRate": 1})");
  AppLovinMaxManager& ads = StartAds();
  TakeEvents();
  RequestVideo(ads);
  Frames(1);  // the failure, then the one retry the binding makes
  Frames(5);  // the retry's failure runs nothing more
  // Two displays were refused, the request's and the retry's, yet the screen hears one "fail" and
  // analytics logs one "ad_fail".
  EXPECT_EQ(calls, std::vector<std::string>{"fail"});
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ad_button_click", "ad_play", "ad_fail"}));
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(OverlayTest, NoVideoReadyFailsAtOnceAndStartsALoad) {
  // A 2 s load needs 120 frames and StartAds() gives it two, so no video is ready when the screen
  // asks.
  WriteSettings(R"({"loadSeconds": 2})");
  AppLovinMaxManager& ads = StartAds(/*frames=*/2);
  int closes = 0;
  // Calls the lower-level method, whose callbacks come in the order success, error, close,
  // interrupt, click. Error and close have both fired by the time it returns, since no frame runs
  // before the checks.
  ads.ShowRewardedVideo(
      ads.placementIdRewardvideo(), [this] { calls.push_back("success"); },
      [this] { calls.push_back("error"); }, [&closes] { ++closes; }, nullptr, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"error"});
  EXPECT_EQ(closes, 1);
  Frames(120);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable(ads.placementIdRewardvideo()));
}

TEST_F(OverlayTest, AnInterstitialCountsAsShownWhenItAppearsAndClosesAtOnce) {
  AppLovinMaxManager& ads = StartAds();
  ASSERT_TRUE(ads.IsInterstitialReady(ads.placementIdInterstitial()));
  TakeEvents();
  ads.ShowInterstitialWithScene(AdSceneId::interNormalSuccess, [this] { calls.push_back("success"); });
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->uis.kindCtr->selectedIndex(), 1);
  // One frame displays the ad, and that alone counts as success; the window is still open and is
  // closed afterwards.
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"success"});
  Window()->uis.closeBtn->FireClick();
  Frames(1);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ad_button_click", "ad_play", "ad_success"}));
  EXPECT_EQ(Archive::GetDayAdCount(), 0);  // interstitials are not videos
  // Enough for the next interstitial's 0.5 s load, so a closed ad is replaced without the screen
  // asking.
  Frames(31);
  EXPECT_TRUE(ads.IsInterstitialReady(ads.placementIdInterstitial()));
}

TEST_F(OverlayTest, AdEventsCarryPlacementTypeAndLevel) {
  AppLovinMaxManager& ads = StartAds();
  // One level passed puts the player on the second, hence "map_level" is "2", sent as a string.
  Archive::AddPassLevelCount();
  events.clear();
  RequestVideo(ads);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].params,
            (nlohmann::json{{"ad_position", "NormalSuccess"}, {"ad_type", "rv"}, {"map_level", "2"}}));
}

TEST_F(OverlayTest, AdButtonsShowWhetherAVideoIsReady) {
  WriteSettings(R"({"loadSeconds": 1})");
  // Registered before the button is created, because the extension runs on creation; it hands the
  // button to AdSdkManager, which then keeps its icon up to date.
  UIManager::Singleton().SetUIButtonExtension(
      "Main", "Button17", [](const UIManager::CreatedObject& created) { AdSdkManager::AddHandle(created); });
  auto button = UIManager::Singleton().CreateObject("Main", "Button17");
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(AdSdkManager::listenerUIObjs().size(), 1u);
  auto* loader = std::dynamic_pointer_cast<engine::ui::UIComponent>(button)->GetChildAs<engine::ui::UILoader>(
      AdSdkManager::kAdLoaderName);
  ASSERT_NE(loader, nullptr);

  StartAds(/*frames=*/40);  // the first sync comes half-way through the load
  EXPECT_EQ(loader->url(), "ui://Main/AdLoading");
  // 100 frames in all, past the 60 that a 1 s load takes, so the loading icon has given way to the
  // video one.
  Frames(60);
  EXPECT_EQ(loader->url(), "ui://Main/video");

  button->Dispose();
  // A disposed button leaves the listener list during the following frames, so the list is checked
  // after half a second.
  Frames(30);
  EXPECT_TRUE(AdSdkManager::listenerUIObjs().empty());
}

}  // namespace
}  // namespace game::testing
