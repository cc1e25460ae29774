// A built car driving onto an accelerator surface feels it through its wheels and boosts.
#include "game/vehicles/CarHost.h"
#include "support/TestCar.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

TEST_F(WheelsTest, DrivingOntoAnAcceleratorBoosts) {
  MakeRuntime();
  testcar::MakeTestRoad(400);
  // A flat accelerator strip set into the road 30 units ahead.
  Box("strip", {0, -0.45f, 30}, {10, 1, 6}, game::Layers::Acceleration);
  testcar::TestCarRows rows;
  auto* host = testcar::MakeTestCar<game::CarHost>(rows, {.position = {0, 0.6f, 0}});
  host->Play();
  bool boosted = false;
  float zAtBoost = 0;
  for (int i = 0; i < 300 && !boosted; ++i) {
    Steps(1);
    boosted = host->isAccelerating();
    zAtBoost = host->transform()->position().z;
  }
  ASSERT_TRUE(boosted);
  EXPECT_GT(zAtBoost, 30 - 3 - 2.5f) << "not before its rear wheels reach the strip";
  EXPECT_LT(zAtBoost, 30 + 3 + 2.5f);
}

}  // namespace
}  // namespace wheelstest
