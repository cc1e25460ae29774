// The hit-point bar and the running-order number floating over a car.
#include <string>

#include "PropsFixture.h"
#include "game/vehicles/CarHost.h"
#include "game/vehicles/CarPropsHpBar.h"
#include "game/vehicles/CarRankBar.h"
#include "platform/anim/TextMesh.h"
#include "platform/render/Camera.h"
#include "platform/res/MeshRenderer.h"
#include "support/CarTestAccess.h"

namespace propstest {
namespace {

using game::CarPropsHpBar;
using game::CarRankBar;

// Puts the floating props on standing cars, changes the cars through SubHP and SetRank, and reads
// the result from the props' own nodes. A prop starts to react only in its first frame, so the
// tests run one frame before the changes they expect to see. The hit-point bar shows its fill as
// the x scale of its bar node, 1 for a full bar, and hides by switching that node off. The cars
// come from StandingCar because they must have their drive on to take damage, and their kinematic
// bodies keep the expected heights exact.
class FloatingBarsTest : public PropsTest {
 protected:
  // An hp bar as the battle scene adds it: bar node with a fill child carrying the renderer.
  static CarPropsHpBar* AddHpBar(game::Car* car) {
    auto* hpBar = AddProp<CarPropsHpBar>(car, "HpBar");
    engine::GameObject* bar = engine::GameObject::Create("bar", hpBar->transform());
    // The fill has to be the bar's first child, since Tint reads the renderer from child 0.
    engine::GameObject::Create("fill", bar->transform())->AddComponent<engine::MeshRenderer>();
    hpBar->bar = bar->transform();
    return hpBar;
  }
  static bool Shown(const CarPropsHpBar* hpBar) { return hpBar->bar->gameObject()->activeSelf(); }
  static float Width(const CarPropsHpBar* hpBar) { return hpBar->bar->localScale().x; }
  static engine::Color Tint(const CarPropsHpBar* hpBar) {
    return hpBar->bar->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>()->material.color;
  }
};

TEST_F(FloatingBarsTest, BarStartsHiddenTintedByOwnerAndFindsTheMainCamera) {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  auto* ai = StandingCar(rows, {0, 1, 0});
  auto* host = StandingCar<game::CarHost>(hostRows, {3, 1, 0});
  auto* aiBar = AddHpBar(ai);
  auto* hostBar = AddHpBar(host);
  Run(1);
  EXPECT_FALSE(Shown(aiBar));
  EXPECT_EQ(Tint(aiBar), engine::Color::red);
  EXPECT_EQ(Tint(hostBar), engine::Color::green);
  EXPECT_EQ(aiBar->mainCameraTrans.Get(), cam->transform());
  EXPECT_EQ(aiBar->car.Get(), ai);
}

TEST_F(FloatingBarsTest, BarJumpsToThePreviousFillThenEasesToTheHitPointShare) {
  auto* car = StandingCar(rows, {0, 1, 0});  // 100 hp
  auto* hpBar = AddHpBar(car);
  Run(1);
  car->SubHP(30);
  EXPECT_TRUE(Shown(hpBar));
  // 100 - 30 leaves 70 of 100 hit points, so the bar aims at 0.7 while its width still shows the
  // old fill of 1.
  EXPECT_FLOAT_EQ(hpBar->targetScale, 0.7f);
  EXPECT_FLOAT_EQ(Width(hpBar), 1.0f);
  RunSeconds(0.1f);
  EXPECT_GT(Width(hpBar), 0.7f);
  EXPECT_LT(Width(hpBar), 1.0f);
  // A second hit mid-tween: the bar first snaps to the fill the first hit aimed at.
  car->SubHP(30);
  EXPECT_FLOAT_EQ(Width(hpBar), 0.7f);
  RunSeconds(0.4f);
  // 40 of 100 hit points are left, and 0.4 s is enough for the tween to finish.
  EXPECT_NEAR(Width(hpBar), 0.4f, 1e-4f);
}

// Hits at 0 s and 2 s: the second restarts the countdown, so the bar hides at 5 s. The checks fall
// at 4, 4.9 and 5.1 s; a countdown kept from the first hit would have hidden it at 3 s.
TEST_F(FloatingBarsTest, HitsWithinThreeSecondsKeepTheBarUpUntilThreeSecondsAfterTheLast) {
  auto* car = StandingCar(rows, {0, 1, 0});
  auto* hpBar = AddHpBar(car);
  Run(1);
  car->SubHP(10);
  RunSeconds(2);
  car->SubHP(10);
  RunSeconds(2);
  EXPECT_TRUE(Shown(hpBar));  // 4 s after the first hit, 2 s after the last
  RunSeconds(0.9f);
  EXPECT_TRUE(Shown(hpBar));
  RunSeconds(0.2f);
  EXPECT_FALSE(Shown(hpBar));
}

TEST_F(FloatingBarsTest, TheBackPlateShowsAndHidesWithTheBar) {
  auto* car = StandingCar(rows, {0, 1, 0});
  auto* hpBar = AddHpBar(car);
  engine::GameObject* plate = engine::GameObject::Create("Back", hpBar->transform());
  // The plate is a sibling of the bar node, so switching the bar off does not hide it and the prop
  // must switch both. It is optional: the other tests leave it unset.
  hpBar->plate = plate->transform();
  Run(1);
  EXPECT_FALSE(plate->activeSelf()) << "no empty bar over a car not yet hit";
  car->SubHP(10);
  EXPECT_TRUE(plate->activeSelf());
  RunSeconds(3.1f);
  EXPECT_FALSE(Shown(hpBar));
  EXPECT_FALSE(plate->activeSelf());
}

TEST_F(FloatingBarsTest, KillingBlowEmptiesTheBarWithoutMirroringIt) {
  auto* car = StandingCar(rows, {0, 1, 0});
  auto* hpBar = AddHpBar(car);
  Run(1);
  car->SubHP(150);  // the hit points go below zero before the car dies
  // -50 of 100 would give a scale of -0.5, which flips the bar, so the share is held at 0.
  EXPECT_FLOAT_EQ(hpBar->targetScale, 0.0f);
  // No frame has run since the hit, so the width may still be the previous fill; only its sign
  // matters here.
  EXPECT_GE(Width(hpBar), 0.0f);
}

TEST_F(FloatingBarsTest, BarFloatsHigherOverTheRobotAndFacesBack) {
  auto* car = StandingCar(rows, {2, 1, 5});
  auto* hpBar = AddHpBar(car);
  Run(1);
  // The car stands at y 1, so the bar floats 2.5 above it in car form; in robot form below it is
  // 3.5.
  EXPECT_NEAR((hpBar->transform()->position() - engine::Vector3{2, 3.5f, 5}).magnitude(), 0, 1e-3f);
  EXPECT_NEAR((hpBar->transform()->forward() - engine::Vector3::back).magnitude(), 0, 1e-4f);
  // Sets only the flag, without a morph, so the height changes for no other reason.
  game::CarTestAccess::isRobot(*car) = true;
  Run(1);
  EXPECT_NEAR(hpBar->transform()->position().y, 1 + 3.5f, 1e-3f);
}

TEST_F(FloatingBarsTest, RankNumberFollowsTheRankAndTheBentWorld) {
  // The level root comes first, because StandingCar registers a car only with a runtime that
  // already exists.
  MakeRuntime();
  runtime->curCurveValue = {1, 2, 0.5f};
  auto* car = StandingCar(rows, {1, 1, 60});
  auto* rankBar = AddProp<CarRankBar>(car, "RankBar");
  rankBar->textObj = rankBar->gameObject()->AddComponent<engine::TextMesh>();
  rankBar->textObj->text = "?";
  car->SetRank(2);  // before its first frame: not subscribed yet
  EXPECT_EQ(rankBar->textObj->text, "?");
  Run(1);
  car->SetRank(4);
  EXPECT_EQ(rankBar->textObj->text, "4");
  // The height is added before the bend: 3.2 above the car, and 4.5 above the robot further down.
  const engine::Vector3 bent = runtime->ConvertToCurvePos({1, 1 + 3.2f, 60});
  EXPECT_NEAR((rankBar->transform()->position() - bent).magnitude(), 0, 1e-3f);
  // Guards the check above: with too little bend at z 60, a number that ignored the curve would
  // pass as well.
  EXPECT_GT((bent - engine::Vector3{1, 4.2f, 60}).magnitude(), 0.1f);  // the bend shows
  game::CarTestAccess::isRobot(*car) = true;
  Run(1);
  const engine::Vector3 robotBent = runtime->ConvertToCurvePos({1, 1 + 4.5f, 60});
  EXPECT_NEAR((rankBar->transform()->position() - robotBent).magnitude(), 0, 1e-3f);
}

TEST_F(FloatingBarsTest, PropRemovedBeforeItsCarIsSkippedByTheCallbacks) {
  auto* car = StandingCar(rows, {0, 1, 0});
  auto* rankBar = AddProp<CarRankBar>(car, "RankBar");
  rankBar->textObj = rankBar->gameObject()->AddComponent<engine::TextMesh>();
  Run(1);
  engine::Destroy(rankBar->gameObject());
  // Lets the destruction take effect before the car raises its callbacks.
  Run(1);
  car->SetRank(3);  // must not reach the destroyed prop
  car->SubHP(5);
  // There is no value to compare; the test passes when both calls return without touching the
  // removed prop.
  SUCCEED();
}

}  // namespace
}  // namespace propstest
