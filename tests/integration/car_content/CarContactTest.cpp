// The content cars against what is beside them, on the city theme's real track blocks: steered hard
// into the boundary wall a car slides along it on its wheels; two cars steered into each other shove
// and stay side by side, neither climbing onto the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/vehicles/Car.h"
#include "integration/car_content/ContentCars.h"

namespace {

using engine::Vector3;

class CarContactTest : public contentcars::ContentCarsTest {
 protected:
  // Track blocks of 40 with the boundary walls (inner faces at x = +-6, 1.2 high) from z = -40.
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

TEST_F(CarContactTest, EveryCarSteeredIntoTheBoundaryWallSlidesAlongItOnTheRoad) {
  WalledRoad();
  ForEveryPlayingCar([&](game::Car& car) {
    Seconds(2);
    car.SetTargetX(10);  // far past the wall
    float highest = 0, worstRoll = 0;
    const float startZ = car.transform()->position().z;
    for (int i = 0; i < static_cast<int>(3 / testscene::kStep); ++i) {
      Steps(1);
      highest = std::max(highest, car.transform()->position().y);
      worstRoll = std::max(worstRoll, Roll(car));
    }
    const Vector3 p = car.transform()->position();
    EXPECT_LT(highest, 0.35f) << "rides up the wall";
    EXPECT_LT(worstRoll, 20.0f);
    EXPECT_GT(p.x, 4.0f) << "reached the wall";
    EXPECT_LT(p.x, 5.2f) << "inside the wall's face";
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

}  // namespace
