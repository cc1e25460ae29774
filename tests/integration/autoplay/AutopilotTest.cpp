// The autopilot in a whole game, through the platform's touch input: it waits out an interstitial
// shown between two levels and then starts the next race, spends its coins on the car with room to
// grow while it races the strongest, watches toward a new car when coins buy nothing more, and it
// gives up on a run that is stuck.
#include <gtest/gtest.h>

#include "../../unit/battle_scene/BattleSession.h"
#include "game/archive/Archive.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/InputStateFinger.h"
#include "game/services/AdVideoWindow.h"
#include "game/services/RemoteConfig.h"
#include "platform/sdk/AdNetwork.h"

namespace battletest {
namespace {

class AutopilotTest : public BattleSession {
 protected:
  // Frames with the autopilot's step before each, until `done` or `seconds` have passed.
  template <class Done>
  bool Play(float seconds, Done done) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      if (done()) return true;
      pilot.Step(kFrame);
      engine::Engine::RunFrame(kFrame);
    }
    return done();
  }

  game::InputStateFinger finger;
  int races = 0;
  game::Autopilot pilot{finger, [this](const game::RaceRecord&) { ++races; }};
};

TEST_F(AutopilotTest, AfterAnInterstitialBetweenLevelsTheNextRaceStarts) {
  ASSERT_TRUE(StartGame());
  game::RemoteConfig::Config& pacing = game::RemoteConfig::Singleton().config;
  pacing.interstitialOpenLevel = 0;
  pacing.interstitialInterval = -1000;  // every level end, however recent the last ad
  ASSERT_TRUE(Play(10, [&] { return !scene->pause; })) << "the first race did not start";
  scene->GameEnd();
  const int level = scene->levelCfg->id();

  bool adShown = false;
  // Between the levels the autopilot also plays at home (videos included) before it races again.
  const bool started = Play(180, [&] {
    adShown = adShown || engine::AdNetwork::Instance().IsShowing();
    return scene->levelCfg->id() != level && !scene->pause;
  });
  EXPECT_TRUE(adShown) << "no interstitial between the levels";
  EXPECT_TRUE(started) << "top window " << Top() << ", ad window open "
                       << ui().IsWindowOpen(game::AdVideoWindow::kName);
  EXPECT_EQ(races, 1);
  EXPECT_FALSE(pilot.stuck());
}

// The starting car has no levels left and a second car has just been bought: the coins go into the
// new car, but the race is driven with the one that is still the stronger.
TEST_F(AutopilotTest, ANewCarIsBuiltUpWhileTheStrongerCarRaces) {
  ASSERT_TRUE(StartGame());
  const game::CarBean* starter = game::GameDataManager::Instance().CarContainer.GetBean(101);
  ASSERT_NE(starter, nullptr);
  for (size_t level = 1; level < starter->attribute().size(); ++level) game::Archive::AddCarLevel(101);
  game::Archive::GetCar(105);
  for (int i = 0; i < 3; ++i) game::Archive::AddPassLevelCount();
  game::Archive::AddCoin(3000);  // a few services of the new car
  game::Archive::SetCurSelectCarId(101);

  ASSERT_TRUE(Play(240, [&] { return !scene->pause; })) << "no race started; top window " << Top();
  EXPECT_GT(game::Archive::GetCarLevel(105), 0) << "the coins were not spent on the new car";
  EXPECT_EQ(game::Archive::GetCurSelectCarId(), 101);
  ASSERT_NE(host(), nullptr);
  EXPECT_EQ(host()->id(), 101) << "the weaker car races";
}

// Its only car has no levels left, so coins buy nothing: the visit goes for a video toward a car that
// videos unlock.
TEST_F(AutopilotTest, WithNothingLeftToBuyWithCoinsAVisitWatchesTowardANewCar) {
  ASSERT_TRUE(StartGame());
  const game::CarBean* starter = game::GameDataManager::Instance().CarContainer.GetBean(101);
  ASSERT_NE(starter, nullptr);
  for (size_t level = 1; level < starter->attribute().size(); ++level) game::Archive::AddCarLevel(101);
  for (int i = 0; i < 3; ++i) game::Archive::AddPassLevelCount();
  auto unlockVideos = [] {
    int n = 0;
    for (const game::CarBean& car : game::GameDataManager::Instance().CarContainer.getList())
      n += game::Archive::GetCarUnlockAdCount(car.id());
    return n;
  };
  ASSERT_EQ(unlockVideos(), 0);

  ASSERT_TRUE(Play(240, [&] { return !scene->pause; })) << "no race started; top window " << Top();
  EXPECT_GT(unlockVideos(), 0);
  EXPECT_EQ(game::Archive::GetCurSelectCarId(), 101);
}

TEST_F(AutopilotTest, ARunWithoutALevelIsReportedStuck) {
  ASSERT_TRUE(StartGame());
  pilot.stuckSeconds = 2;
  engine::DestroyImmediate(runtime()->gameObject());  // as if the level never came back
  ASSERT_FALSE(runtime());
  EXPECT_TRUE(Play(5, [&] { return pilot.stuck(); }));
}

// A popup the autopilot can find no way past (here a settings window whose close button is gone)
// ends the run as stuck instead of holding it for good.
TEST_F(AutopilotTest, AWindowThatCannotBeLeftIsReportedStuck) {
  ASSERT_TRUE(StartGame());
  pilot.windowStallSeconds = 3;
  game::BaseWindow* settings = ui().OpenWindow("SettingWindow", game::UILayer::HUD1, true);
  ASSERT_NE(settings, nullptr);
  engine::ui::UIObject* close = ui().GetWindowChildByPath("SettingWindow/closeBtn");
  ASSERT_NE(close, nullptr);
  close->SetVisible(false);
  EXPECT_TRUE(Play(8, [&] { return pilot.stuck(); })) << "top window " << Top();
  EXPECT_EQ(Top(), "SettingWindow");
}

}  // namespace
}  // namespace battletest
