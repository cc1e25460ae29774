// The content cars against what is beside them, on the city theme's real track blocks: steered to the
// edge of the band a car clears the boundary wall, and knocked into the wall it slides along it on its
// wheels; two cars steered into each other shove
// and stay side by side, neither climbing onto the other; the player's car rams a computer car aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/vehicles/Car.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "integration/car_content/ContentCars.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::Vector3;

class CarContactTest : public contentcars::ContentCarsTest {
 protected:
  // Track blocks of 40 with the boundary walls (inner faces at x = +-6.8, 1.2 high) from z = -40.
  static void WalledRoad(int blocks = 8) {
    for (int i = 0; i < blocks; ++i) {
      engine::GameObject* block = engine::Resources::Instantiate("Map/city/Block_1");
      ASSERT_TRUE(block);
      block->transform()->SetPosition({0, 0, 40.0f * i - 40});
    }
  }
  static float Roll(const game::Car& car) {
    return std::fabs(contentcars::Signed(car.transform()->eulerAngles().z));
  }
};

TEST_F(CarContactTest, EveryCarClearsTheWallAtTheBandEdgeAndSlidesAlongItWhenKnockedIntoIt) {
  WalledRoad();
  ForEveryPlayingCar([&](game::Car& car) {
    Seconds(2);
    car.SetTargetX(10);  // far past the band
    Seconds(1.5f);
    EXPECT_NEAR(car.transform()->position().x, 5.3f, 0.1f) << "held at the band edge";
    const float cruising = car.velocity().z;
    // A shove towards the wall, as a ram gives it; the steering keeps pressing that way.
    engine::Vector3 v = car.velocity();
    car.GetComponent<engine::Rigidbody>()->SetVelocity({12, v.y, v.z});
    float highest = 0, worstRoll = 0;
    const float startZ = car.transform()->position().z;
    for (int i = 0; i < static_cast<int>(3 / testscene::kStep); ++i) {
      Steps(1);
      highest = std::max(highest, car.transform()->position().y);
      worstRoll = std::max(worstRoll, Roll(car));
    }
    const Vector3 p = car.transform()->position();
    EXPECT_GT(cruising, 5.0f);
    EXPECT_LT(highest, 0.35f) << "rides up the wall";
    EXPECT_LT(worstRoll, 20.0f);
    EXPECT_LT(p.x, 6.0f) << "inside the wall's face";
    EXPECT_GT(p.z - startZ, 25.0f) << "braked dead against the wall";
    EXPECT_GT(car.velocity().z, 2.0f);
  });
}

TEST_F(CarContactTest, TwoCarsSteeredIntoEachOtherStaySideBySideOnTheRoad) {
  WalledRoad();
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
    SCOPED_TRACE(cfg.prefabPath());
    game::Car* left = Build(cfg, {-1.8f, 0, 0});
    game::Car* right = Build(cfg, {1.8f, 0, 0});
    ASSERT_TRUE(left && right);
    left->Play();
    right->Play();
    Seconds(2);
    left->SetTargetX(5);  // each aims at the far side of the other
    right->SetTargetX(-5);
    float highest = 0, worstRoll = 0, narrowest = 10;
    for (int i = 0; i < static_cast<int>(3 / testscene::kStep); ++i) {
      Steps(1);
      for (game::Car* car : {left, right}) {
        highest = std::max(highest, car->transform()->position().y);
        worstRoll = std::max(worstRoll, Roll(*car));
      }
      narrowest = std::min(narrowest, right->transform()->position().x - left->transform()->position().x);
    }
    EXPECT_LT(highest, 0.35f) << "one climbed the other";
    EXPECT_LT(worstRoll, 15.0f);
    EXPECT_GT(narrowest, 1.5f) << "they passed through or over each other";
    for (game::Car* car : {left, right}) EXPECT_GT(car->transform()->position().z, 25.0f) << "held back";
    engine::DestroyImmediate(left->gameObject());
    engine::DestroyImmediate(right->gameObject());
  }
}

// The computer car has no behaviour row and no probes, so it only holds its lane: the shove is the host's.
TEST_F(CarContactTest, ThePlayersCarRamsAComputerCarAsideWithoutClimbingIt) {
  WalledRoad();
  MakeRuntime();
  for (const game::CarBean& cfg : game::GameDataManager::Instance().CarContainer.getList()) {
    SCOPED_TRACE(cfg.prefabPath());
    auto* host = Build<game::CarHost>(cfg, {-2.5f, 0, 0});
    auto* ai = Build<game::CarAI>(cfg, {1.0f, 0, 0});
    ASSERT_TRUE(host && ai);
    host->Play();
    ai->Play();
    host->SetTargetX(-2.5f);
    ai->SetTargetX(1.0f);
    // Blind, so that it neither dodges the host nor steers round it.
    ai->castForwardMask = ai->castXMask = ai->castXBoundaryMask = ai->castApproachMask = 0;
    Seconds(2);
    host->SetTargetX(5);
    float highest = 0, worstRoll = 0;
    bool knocked = false;
    for (int i = 0; i < static_cast<int>(2 / testscene::kStep); ++i) {
      Steps(1);
      knocked = knocked || ai->state() == game::CarState::OutOfControl;
      for (game::Car* car : {static_cast<game::Car*>(host), static_cast<game::Car*>(ai)}) {
        highest = std::max(highest, car->transform()->position().y);
        worstRoll = std::max(worstRoll, Roll(*car));
      }
    }
    EXPECT_TRUE(knocked);
    EXPECT_GT(ai->transform()->position().x, 2.0f) << "shoved aside";
    EXPECT_LT(highest, 0.35f);
    EXPECT_LT(worstRoll, 20.0f);
    engine::DestroyImmediate(host->gameObject());
    engine::DestroyImmediate(ai->gameObject());
  }
}

}  // namespace
