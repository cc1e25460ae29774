// Steering, boosts, loss of control, the attitude clamps and the coasting stop.
#include <algorithm>
#include <cmath>
#include <string>

#include "CarFixture.h"
#include "game/core/EventID.h"
#include "game/vehicles/CarHost.h"
#include "platform/physics/PhysicsLayers.h"
#include "support/CarTestAccess.h"

namespace cartest {
namespace {

using engine::Vector3;
using game::Car;
using game::CarState;

class CarDriveTest : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    testcar::MakeTestRoad();
  }
  // A built car standing on the road, playing.
  template <class C = Car>
  C* PlayingCar(float x = 0) {
    C* car = testcar::MakeTestCar<C>(rows, {.position = {x, 0.6f, 0}});
    car->Play();
    return car;
  }
};

TEST_F(CarDriveTest, SteeringTargetsAreClampedToTheBandHostAtOnceOthersEasing) {
  auto* host = PlayingCar<game::CarHost>();
  Car* other = PlayingCar(0);
  other->transform()->SetPosition({-3, 0.6f, 20});
  host->SetTargetX(10);
  other->SetTargetX(10);
  Run(1);
  EXPECT_FLOAT_EQ(host->targetX(), Car::roadWidth);
  // lerp(10, 5.3, 15 x 0.02)
  EXPECT_NEAR(other->targetX(), 10 + (5.3f - 10) * 0.3f, 1e-4);
  Run(60);
  EXPECT_NEAR(other->targetX(), Car::roadWidth, 1e-3);
  host->SetTargetX(-10);
  Run(1);
  EXPECT_FLOAT_EQ(host->targetX(), -Car::roadWidth);
}

TEST_F(CarDriveTest, AnAcceleratorSideWallNarrowsTheHostsBand) {
  // Wall face at x = 3; the probe box is 1 wide to each side, so the car centre stops at x = 2.
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->SetLayer(game::Layers::Acceleration);
  wall->transform()->SetPosition({3.5f, 1, 0});
  wall->AddComponent<engine::BoxCollider>()->SetSize({1, 4, 400});
  auto* host = PlayingCar<game::CarHost>();
  host->SetTargetX(10);
  RunSeconds(3);
  EXPECT_FLOAT_EQ(host->targetX(), Car::roadWidth);  // the stored target only knows the band
  EXPECT_NEAR(host->transform()->position().x, 2, 0.25f);
}

TEST_F(CarDriveTest, AtStandstillTheSteeringSpeedRisesTowards16OnlyWhileDriving) {
  Car* car = PlayingCar();
  car->SetTargetX(5);
  Run(1);
  EXPECT_NEAR(game::CarTestAccess::minHorizontalOffsetFactor(*car), 16 * kFrame, 1e-4);
  Vector3 v = car->velocity();
  EXPECT_NEAR(v.x, std::max(v.z, game::CarTestAccess::minHorizontalOffsetFactor(*car)),
              1e-3);  // k = 1: target far right
  Run(49);
  EXPECT_NEAR(game::CarTestAccess::minHorizontalOffsetFactor(*car), 16 * (1 - std::pow(1 - kFrame, 50.0f)),
              0.01);
  EXPECT_GT(car->transform()->position().x, 2);

  // Not driving: the factor decays and a standing car does not slide sideways.
  car->SetDrive(false);
  car->rigbody()->SetVelocity({0, 0, 0});
  Run(1);
  EXPECT_LT(game::CarTestAccess::minHorizontalOffsetFactor(*car), 16);
  EXPECT_NEAR(car->velocity().x, 0, 0.05);
}

// In free driving the sideways speed is the steering's answer at once, and the body leans with it.
TEST_F(CarDriveTest, InFreeDrivingTheSidewaysSpeedAnswersAtOnce) {
  Car* car = PlayingCar();
  Run(10);
  car->rigbody()->SetVelocity({0, 0, 20});
  car->SetTargetX(Car::roadWidth);  // k = 1: 20 units/s sideways
  Run(1);
  EXPECT_NEAR(car->velocity().x, 20, 0.5f);
  Run(5);
  // The body turns towards Euler(0, vx, -0.12 vx): most of the way after five frames.
  const float yaw = car->carTruck()->localEulerAngles().y;
  EXPECT_GT(yaw > 180 ? yaw - 360 : yaw, 10);
  car->SetTargetX(-Car::roadWidth);  // and back the other way at once
  Run(1);
  EXPECT_LT(car->velocity().x, -15);
}

// Near a wall the steering slows the car so that it meets the wall at about the impact speed, and
// pressed against it the speed grows by the grip only; away from the wall it answers at once.
TEST_F(CarDriveTest, TowardsAWallBesideTheCarTheSidewaysSpeedIsLimited) {
  ASSERT_TRUE(engine::PhysicsLayers::Instance().LoadFile(std::string(ROADBRAWL_SOURCE_DIR) +
                                                         "/content/project/layers.json"));
  engine::GameObject* wall = engine::GameObject::Create("wall");
  wall->SetLayer(game::Layers::NameToLayer("Boundary"));
  wall->transform()->SetPosition({4, 1, 100});
  wall->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 400});  // face at x = 3.5
  Car* car = PlayingCar();
  Run(10);
  car->rigbody()->SetVelocity({0, 0, 20});
  car->SetTargetX(Car::roadWidth);
  float fastestNearWall = 0;
  for (int i = 0; i < 90; ++i) {
    Run(1);
    const float gap = 3.5f - (car->transform()->position().x + game::CarTestAccess::boxCastSize(*car).x);
    if (gap < 0.2f) fastestNearWall = std::max(fastestNearWall, car->velocity().x);
  }
  EXPECT_GT(fastestNearWall, 0) << "never reached the wall";
  EXPECT_LT(fastestNearWall, Car::kSideImpactSpeed + 2.5f);
  EXPECT_TRUE(car->blockedRight());
  EXPECT_LE(car->velocity().x, Car::kSideImpactSpeed);
  car->SetTargetX(-Car::roadWidth);
  Run(1);
  EXPECT_LT(car->velocity().x, -15);
}

TEST_F(CarDriveTest, HostBoostLiftsForwardSpeedIntoItsBandBeforeThePush) {
  auto* host = PlayingCar<game::CarHost>();
  Run(20);  // past the first 0.3 s of game time
  EventCounter events({game::EventID::HostAccelerate, game::EventID::HostAccelerateEnd});
  struct Case {
    float vz;
    float expected;  // clamp(vz, 15, 800 x 0.05) + 8
  };
  for (const Case c : {Case{0, 23}, Case{30, 38}, Case{100, 48}}) {
    Run(20);
    host->rigbody()->SetVelocity({0, 0, c.vz});
    host->StartAccelerate(1, Vector3::up);
    EXPECT_NEAR(host->velocity().z, c.expected, 1e-3) << "from " << c.vz;
    EXPECT_TRUE(host->isAccelerating());
  }
  EXPECT_EQ(events.Count(game::EventID::HostAccelerate), 3);
  Run(60);
  EXPECT_FALSE(host->isAccelerating());
  EXPECT_FLOAT_EQ(game::CarTestAccess::accelerateTimeRemaining(*host), 0);
  EXPECT_EQ(events.Count(game::EventID::HostAccelerateEnd), 1);  // the earlier ends were cancelled
}

TEST_F(CarDriveTest, ABoostWithinPointThreeSecondsOnlyExtendsTheTimeButARampStillLaunches) {
  auto* host = PlayingCar<game::CarHost>();
  Run(20);
  EventCounter events({game::EventID::HostAccelerate});
  host->rigbody()->SetVelocity({0, 0, 20});
  host->StartAccelerate(1, Vector3::up);
  const Vector3 afterFirst = host->velocity();
  host->StartAccelerate(0.5f, Vector3::up);  // shorter: time unchanged, no push
  EXPECT_FLOAT_EQ(game::CarTestAccess::accelerateTimeRemaining(*host), 1);
  EXPECT_EQ(host->velocity(), afterFirst);
  host->StartAccelerate(3, Vector3(0, 1, -1));  // steep ramp: longer, no push, but launched
  EXPECT_FLOAT_EQ(game::CarTestAccess::accelerateTimeRemaining(*host), 3);
  EXPECT_NEAR(host->velocity().z, afterFirst.z, 1e-4);
  EXPECT_NEAR(host->velocity().y, std::sqrt(0.5f), 1e-4);
  EXPECT_EQ(events.Count(game::EventID::HostAccelerate), 1);
  // The end still comes after the first boost's time: the extension only counts for the next one.
  RunSeconds(1.1f);
  EXPECT_FALSE(host->isAccelerating());
}

TEST_F(CarDriveTest, BoostFlamesSitOnTheirAnchorsAndBurnOnlyWhileBoosting) {
  engine::Resources::RegisterTemplate("Effect/flame", [](engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("flame", parent);
    go->AddComponent<engine::ParticleSystem>()->Play();
    return go;
  });
  rows.cfg.m_accelerateEffect = "Effect/flame";
  Car* car = PlayingCar();
  ASSERT_EQ(game::CarTestAccess::carAccelerateEffects(*car).size(), 2u);
  for (const auto& flame : game::CarTestAccess::carAccelerateEffects(*car)) {
    EXPECT_FALSE(flame->isPlaying());
    EXPECT_EQ(flame->transform()->parent()->parent(), game::CarTestAccess::accelerateTransform(*car).Get());
  }
  Run(20);
  car->StartAccelerate(0.5f, Vector3::up);
  for (const auto& flame : game::CarTestAccess::carAccelerateEffects(*car)) EXPECT_TRUE(flame->isPlaying());
  RunSeconds(0.6f);
  for (const auto& flame : game::CarTestAccess::carAccelerateEffects(*car)) EXPECT_FALSE(flame->isPlaying());
}

TEST_F(CarDriveTest, ANearVerticalSurfaceGivesNoBoost) {
  auto* host = PlayingCar<game::CarHost>();
  Run(20);
  host->rigbody()->SetVelocity({0, 0, 5});
  host->StartAccelerate(1, Vector3(1, 0.04f, 0));
  EXPECT_FALSE(host->isAccelerating());
  EXPECT_FLOAT_EQ(game::CarTestAccess::accelerateTimeRemaining(*host), 0);
  EXPECT_NEAR(host->velocity().z, 5, 1e-4);
}

TEST_F(CarDriveTest, OutOfControlLastsPointFourSecondsAndRestartsOnASecondHit) {
  Car* car = PlayingCar(2);
  car->SetTargetX(-4);
  car->OnOutControlEnter(0.05f);
  EXPECT_EQ(car->state(), CarState::OutOfControl);
  EXPECT_FLOAT_EQ(game::CarTestAccess::outOfControlTime(*car), 0.4f);  // starts at 0.5, capped at 0.4
  Run(15);                                                             // 0.3 s
  car->OnOutControlEnter(0.2f);
  EXPECT_FLOAT_EQ(game::CarTestAccess::stateHoldTime(*car), 0);
  Run(19);  // 0.38 s into the second spell
  EXPECT_EQ(car->state(), CarState::OutOfControl);
  EXPECT_FLOAT_EQ(car->targetX(), -4);  // no steering while out of control
  Run(3);
  EXPECT_EQ(car->state(), CarState::Normal);
  EXPECT_NEAR(car->targetX(), car->transform()->position().x, 0.5f);  // picks up where it is
}

TEST_F(CarDriveTest, ThePhysicsStepForcesYawToZeroAndClampsTheTilt) {
  Car* car = testcar::MakeTestCar(rows, {.position = {0, 30, 0}});  // in the air, nothing to touch
  car->Play();
  car->transform()->SetRotation(engine::Quaternion::Euler(-85, 40, 80));
  car->rigbody()->SetVelocity({0, -50, 0});
  Run(1);
  const Vector3 e = car->transform()->eulerAngles();
  const auto signed180 = [](float a) { return a > 180 ? a - 360 : a; };
  EXPECT_NEAR(signed180(e.y), 0, 0.5f);
  EXPECT_LE(std::fabs(signed180(e.x)), 70.5f);
  EXPECT_LE(std::fabs(signed180(e.z)), 70.5f);
  EXPECT_GE(car->velocity().y, -30.5f);
}

// On its wheels a car rolls no more than the robot; in the air the wide car-form band applies.
TEST_F(CarDriveTest, OnItsWheelsTheBodyRollsAtMostTwentyDegrees) {
  struct Case {
    float y;
    float minRoll, maxRoll;  // after one physics step from 25 degrees
  };
  for (const Case c : {Case{0.6f, 10, 20.01f}, Case{30, 24, 25.5f}}) {
    SCOPED_TRACE(c.y);
    Car* car = PlayingCar();
    car->transform()->SetPosition({0, c.y, 50});
    Run(10);
    car->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 25));
    Run(1);
    float roll = car->transform()->eulerAngles().z;
    if (roll > 180) roll -= 360;
    EXPECT_GE(roll, c.minRoll);
    EXPECT_LE(roll, c.maxRoll);
    engine::Destroy(car->gameObject());
    Run(1);
  }
}

TEST_F(CarDriveTest, TheCoastingStopEndsTheDriveBeyondItsDistanceAndTheHostDriftsRight) {
  auto* host = PlayingCar<game::CarHost>();
  host->rigbody()->SetVelocity({0, 0, 10});
  host->DelayStopDrive(3, host->transform()->position().z);
  RunSeconds(1);
  EXPECT_FALSE(host->drive());
  EXPECT_LT(host->velocity().z, 1);
  EXPECT_GT(host->targetX(), 2);  // towards x = 3
}

class ProbeCar : public Car {
 public:
  using Car::AdjustY;
};

TEST_F(CarDriveTest, TheGroundProbeIsTheFrontOneUnlessTheNoseIsUp) {
  auto* car = testcar::MakeTestCar<ProbeCar>(rows, {.position = {0, 1, 0}});  // frozen: kinematic
  game::CarTestAccess::rearCheckPos(*car)->SetLocalPosition({0, 0.5f, -2});   // tell the probes apart
  struct Case {
    float pitch;
    bool rear;
  };
  for (const Case c : {Case{0, false}, Case{-10, true}, Case{10, false}}) {
    car->transform()->SetRotation(engine::Quaternion::Euler(c.pitch, 0, 0));
    const engine::Transform* probe = c.rear ? game::CarTestAccess::rearCheckPos(*car).Get()
                                            : game::CarTestAccess::headerCheckPos(*car).Get();
    EXPECT_NEAR(car->AdjustY(), probe->position().y - 0.3f, 1e-3) << "pitch " << c.pitch;
  }
  // Below the road: no height, and a falling car is pushed back up.
  car->transform()->SetRotation(engine::Quaternion::identity);
  car->transform()->SetPosition({0, -0.4f, 0});
  car->rigbody()->SetIsKinematic(false);
  car->rigbody()->SetVelocity({0, -3, 0});
  EXPECT_FLOAT_EQ(car->AdjustY(), 999);
  EXPECT_NEAR(car->velocity().y, 2, 1e-4);
}

TEST_F(CarDriveTest, StopFreezesAndPlayRestoresTheKeptVelocity) {
  Car* car = PlayingCar();
  car->rigbody()->SetVelocity({0, 0, 12});
  car->Stop(true);
  EXPECT_TRUE(car->rigbody()->isKinematic());
  EXPECT_FALSE(car->drive());
  EXPECT_NEAR(game::CarTestAccess::saveKeepVel(*car).z, 12, 1e-4);
  car->Play();
  EXPECT_NEAR(car->velocity().z, 12, 1e-4);
  car->SetPlayAccelerate(true);
  Run(20);
  car->Stop(false);
  car->Play();
  EXPECT_TRUE(car->isAccelerating());
  EXPECT_FALSE(car->playAccelerate());
}

float Signed180(float a) { return a > 180 ? a - 360 : a; }

// High in the air, so no wheel touches anything during the test.
Car* FlyingCar(testcar::TestCarRows& rows, float pitch, float roll, float vz) {
  Car* car = testcar::MakeTestCar(rows, {.position = {0, 60, 0}});
  car->Play();
  car->transform()->SetRotation(engine::Quaternion::Euler(pitch, 0, roll));
  car->rigbody()->SetVelocity({0, 0, vz});
  return car;
}

TEST_F(CarDriveTest, InTheAirTheCarRollsBackIntoItsThreeDegreeBand) {
  struct Case {
    float roll;
    float maxAfter;  // |roll| after 2 s
  };
  // Below 20 degrees the physics step leaves the roll alone: only the air righting acts.
  for (const Case c : {Case{15, 3.5f}, Case{-15, 3.5f}, Case{8, 3.5f}, Case{2, 2.01f}}) {
    SCOPED_TRACE(c.roll);
    Car* car = FlyingCar(rows, 0, c.roll, 10);
    Run(5);
    const float early = Signed180(car->transform()->eulerAngles().z);
    if (std::fabs(c.roll) > 3) {
      EXPECT_LT(std::fabs(early), std::fabs(c.roll) - 0.05f) << "turns towards upright at once";
    } else {
      EXPECT_NEAR(early, c.roll, 0.01f) << "inside the band nothing turns it";
    }
    RunSeconds(2);
    const float late = Signed180(car->transform()->eulerAngles().z);
    EXPECT_LE(std::fabs(late), c.maxAfter);
    engine::Destroy(car->gameObject());
    Run(1);
  }
}

TEST_F(CarDriveTest, AFlyingCarDipsItsNoseOnlyWhenMovingForward) {
  for (const float vz : {10.0f, 1.0f}) {
    SCOPED_TRACE(vz);
    Car* car = FlyingCar(rows, 0, 0, vz);
    RunSeconds(0.5f);
    const float pitch = Signed180(car->transform()->eulerAngles().x);
    if (vz >= 3)
      EXPECT_GT(pitch, 0.5f);  // positive pitch: nose down
    else
      EXPECT_NEAR(pitch, 0, 0.01f);
    engine::Destroy(car->gameObject());
    Run(1);
  }
}

// Once per landing: the car is low and still falling fast for a few frames of the same touchdown.
TEST_F(CarDriveTest, TheHostPlaysTheLandingSoundOnceWhenItHitsTheRoadHard) {
  SoundCounter sounds({1012});
  constexpr int kLanding = 1012;
  struct Case {
    const char* name;
    bool host;
    float dropFrom;
    bool sound;
  };
  const Case cases[] = {
      {"the host falls from high up", true, 8, true},
      {"the host bumps down gently", true, 1.2f, false},
      {"a computer car falls from high up", false, 8, false},
  };
  float x = -4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Car* car =
        c.host
            ? static_cast<Car*>(testcar::MakeTestCar<game::CarHost>(rows, {.position = {x, c.dropFrom, 0}}))
            : testcar::MakeTestCar(rows, {.position = {x, c.dropFrom, 0}});
    car->Play();
    const int before = sounds.Plays(kLanding);
    RunSeconds(1.5f);
    EXPECT_EQ(sounds.Plays(kLanding) - before, c.sound ? 1 : 0);
    engine::Destroy(car->gameObject());
    Run(1);
    x += 4;
  }
}

}  // namespace
}  // namespace cartest
