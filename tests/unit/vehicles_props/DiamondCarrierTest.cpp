// The diamond carrier: what a destroyed computer car pays, and the diamonds flying to the player.
#include <string>
#include <vector>

#include "PropsFixture.h"
#include "game/archive/Archive.h"
#include "game/services/FireBaseManager.h"
#include "game/vehicles/CarHost.h"
#include "game/vehicles/CarPropsDiamond.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AnalyticsEventFile.h"
#include "platform/sdk/SdkRuntime.h"

namespace propstest {
namespace {

using game::CarPropsDiamond;

// A carrier hangs on a computer car, the victim, and reacts to its death by paying its count and
// spawning diamonds that fly to the player's car, the host. The tests add a carrier, run a frame
// so that it has started up, and then kill the victim. Payment and spawning happen within the
// Death call, so both can be checked at once, while the flight needs time to pass. The level type
// decides whether the archive or the run's statistics receive the amount.
class DiamondCarrierTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    MakeRuntime();
    // The host stands at the origin with the victim 20 ahead and 2 to the side; the spawn
    // positions checked later are measured from the victim's place.
    host = StandingCar<game::CarHost>(hostRows, {0, 1, 0});
    victim = StandingCar(rows, {2, 1, 20});
  }
  CarPropsDiamond* Carrier(int count) {
    auto* carrier = AddProp<CarPropsDiamond>(victim, "diamonds");
    carrier->count = count;
    return carrier;
  }
  // Diamonds anywhere in the scene.
  static std::vector<engine::GameObject*> Diamonds() {
    std::vector<engine::GameObject*> out;
    // Inactive nodes are searched too. The name must match exactly, which keeps the carrier's own
    // node, called "diamonds", out of the count.
    for (engine::GameObject* root : engine::Scene::Active().GetRootGameObjects())
      for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject()->name() == "diamond") out.push_back(t->gameObject());
    return out;
  }

  game::CarHost* host = nullptr;
  game::Car* victim = nullptr;
};

TEST_F(DiamondCarrierTest, PaysTheWholeCountButShowsAtMostTwentyFive) {
  struct Case {
    int count;
    size_t shown;
  };
  for (const Case c : {Case{40, 25}, Case{10, 10}}) {
    SCOPED_TRACE(c.count);
    // The first case uses the victim from SetUp. That one is dead afterwards and the pointer is
    // cleared below, so the second case needs a fresh car.
    if (!victim) victim = StandingCar(rows, {2, 1, 20});
    // The archive keeps the first case's 40 diamonds, so the payment is measured as a difference.
    const int before = game::Archive::GetDiamond();
    Carrier(c.count);
    Run(1);
    victim->Death(1);
    EXPECT_EQ(game::Archive::GetDiamond() - before, c.count);
    EXPECT_EQ(Diamonds().size(), c.shown);
    RunSeconds(3);  // every diamond has landed
    EXPECT_TRUE(Diamonds().empty());
    victim = nullptr;
  }
}

TEST_F(DiamondCarrierTest, PaysOnceEvenIfTheDeathCallbackRunsAgain) {
  Carrier(10);
  Run(1);
  victim->Death(1);
  // Raises the death callback by hand, bypassing whatever Death itself does about a second call;
  // the balance must stay at 10 either way.
  victim->onCarDead.Invoke();
  victim->Death(1);
  EXPECT_EQ(game::Archive::GetDiamond(), 10);
}

TEST_F(DiamondCarrierTest, NothingAtAllWithoutALivingPlayerCar) {
  Carrier(10);
  Run(1);
  // The player's car dies first, so when the victim follows there is nobody to collect: neither
  // the archive nor the run is credited.
  host->Death(1);
  Run(1);
  victim->Death(1);
  Run(1);
  EXPECT_EQ(game::Archive::GetDiamond(), 0);
  EXPECT_EQ(runtime->statistics.curLevelGetDiamond, 0);
  EXPECT_TRUE(Diamonds().empty());
}

TEST_F(DiamondCarrierTest, DiamondLevelCreditsTheRunNotTheArchive) {
  runtime->levelCfg.m_type = game::LevelType::Diamond;
  Carrier(12);
  Run(1);
  victim->Death(1);
  EXPECT_EQ(runtime->statistics.curLevelGetDiamond, 12);
  EXPECT_EQ(game::Archive::GetDiamond(), 0);
}

TEST_F(DiamondCarrierTest, NegativeCountFromContentTakesNothingAway) {
  // A starting balance makes a subtraction visible: adding -3 blindly would leave 2.
  game::Archive::AddDiamond(5);
  Carrier(-3);
  Run(1);
  engine::LogCapture cap;
  victim->Death(1);
  EXPECT_EQ(game::Archive::GetDiamond(), 5);
  EXPECT_TRUE(cap.Contains("-3"));
}

TEST_F(DiamondCarrierTest, DiamondsWaitThenFlyIntoThePlayerCar) {
  Carrier(3);
  Run(1);
  victim->Death(1);
  const std::vector<engine::GameObject*> flying = Diamonds();
  ASSERT_EQ(flying.size(), 3u);
  // No frame has run since the death, so these are the spawn positions: within 4 of the victim's x
  // of 2, and from its height of 1 up to 2 above it.
  for (engine::GameObject* d : flying) {
    const engine::Vector3 p = d->transform()->position();
    EXPECT_NEAR(p.z, 20, 1e-4f);
    EXPECT_LE(std::abs(p.x - 2), 4.0f);
    EXPECT_GE(p.y, 1.0f);
    EXPECT_LE(p.y, 3.0f);
    EXPECT_EQ(d->transform()->parent(), runtime->transform());
  }
  RunSeconds(0.6f);
  for (engine::GameObject* d : Diamonds()) EXPECT_EQ(d->transform()->parent(), runtime->transform());
  RunSeconds(0.2f);  // past 0.7 s: the first diamonds ride with the player's car
  int riding = 0;
  // The list is fetched again because diamonds that have landed are destroyed, which would leave
  // the earlier pointers dangling. Each comparison adds 0 or 1.
  for (engine::GameObject* d : Diamonds()) riding += d->transform()->parent() == host->transform();
  EXPECT_GE(riding, 1);
}

TEST_F(DiamondCarrierTest, DiamondsVanishWhenThePlayerCarGoesBeforeTheyFly) {
  Carrier(5);
  Run(1);
  victim->Death(1);
  // The host dies one frame after the payment, long before the first diamonds set off at about 0.7
  // s.
  Run(1);
  host->Death(1);
  RunSeconds(1);
  EXPECT_TRUE(Diamonds().empty());
  EXPECT_EQ(game::Archive::GetDiamond(), 5);  // already paid
}

TEST_F(DiamondCarrierTest, LogsTheRewardEvent) {
  engine::SdkRuntime::Instance().Reset({});
  game::FireBaseManager::Reset();
  game::FireBaseManager::Init();
  // CanUse is not expected straight after Init, so a few frames pass before it is asserted.
  Run(3);
  ASSERT_TRUE(game::FireBaseManager::CanUse());
  std::vector<std::string> lines;
  engine::AnalyticsEventFile::SetObserver(
      [&](std::string_view, std::string_view line) { lines.emplace_back(line); });
  // With 7 already owned, the 10 paid must be logged as 17 left, so the event has to report the
  // balance after the payment.
  game::Archive::AddDiamond(7);
  Carrier(10);
  Run(1);
  victim->Death(1);
  // The observer refers to the local vector, so it is removed before the assertions, which may
  // leave the test early.
  engine::AnalyticsEventFile::SetObserver(nullptr);
  game::FireBaseManager::Reset();
  ASSERT_FALSE(lines.empty());
  const std::string& line = lines.front();
  EXPECT_NE(line.find("gt_get_coins"), std::string::npos);
  for (const char* part : {"\"map_level\":\"1\"", "\"item_id\":\"1\"", "\"item_num\":\"10\"",
                           "\"item_left\":\"17\"", "\"method\":\"normal_result\""})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

}  // namespace
}  // namespace propstest
