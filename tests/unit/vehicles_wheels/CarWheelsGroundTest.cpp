// Ground questions of the car body's wheels: grounded, flying, standing on an accelerator.
#include "game/level/props/MapPropsAccelerator.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

using game::CarWheels;
using game::MapPropsAccelerator;

TEST_F(WheelsTest, GroundedAndFlying) {
  Road();
  game::Car* onRoad = MakeCar({0, 0.3f, 0});
  // Lifted off the road, below and above the flying height.
  game::Car* low = MakeCar({0, 2, 100});
  game::Car* high = MakeCar({0, 8, 200});
  for (game::Car* c : {low, high}) c->rigbody()->SetUseGravity(false);
  CarWheels onRoadWheels(*onRoad), lowWheels(*low), highWheels(*high);
  Seconds(1);

  EXPECT_TRUE(onRoadWheels.AllGround());
  EXPECT_TRUE(onRoadWheels.IsFrontGrounded(true));
  EXPECT_FALSE(onRoadWheels.IsFly());

  EXPECT_FALSE(lowWheels.AllGround());
  EXPECT_FALSE(lowWheels.IsFrontGrounded(false));
  EXPECT_FALSE(lowWheels.IsFly()) << "off the ground but lower than 3 units";
  EXPECT_TRUE(highWheels.IsFly());

  // One front wheel in the air: some but not all.
  Wheel(onRoad, 1)->gameObject()->SetActive(false);
  Steps(2);
  EXPECT_TRUE(onRoadWheels.IsFrontGrounded(false));
  EXPECT_FALSE(onRoadWheels.IsFrontGrounded(true));
}

// A six-wheel car over three road pieces, one per axle: front, middle, rear (third axle).
struct ScanCase {
  const char* name;
  bool front, middle, rear;  // which pieces are accelerator surfaces
  int expected;              // piece reported: 0 front, 1 middle, 2 rear, -1 none
};

TEST_F(WheelsTest, TheAcceleratorScanLooksAtTheRearmostWheelsFirst) {
  const ScanCase cases[] = {
      {"all three: the third axle decides", true, true, true, 2},
      {"middle and front: the middle axle", true, true, false, 1},
      {"front only", true, false, false, 0},
      {"plain road", false, false, false, -1},
  };
  float x = 0;
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const float zs[3] = {1.4f, -0.2f, -1.6f};
    const bool acc[3] = {c.front, c.middle, c.rear};
    MapPropsAccelerator* pieces[3] = {};
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* piece =
          Box("piece", {x, -0.5f, zs[i]}, {4, 1, 1.2f}, acc[i] ? game::Layers::Acceleration : 8);
      pieces[i] = piece->AddComponent<MapPropsAccelerator>();
    }
    game::Car* car = MakeCar({x, 0.3f, 0}, 6);
    CarWheels wheels(*car);
    Seconds(1);
    ASSERT_TRUE(wheels.AllGround());
    MapPropsAccelerator* found = pieces[0];
    engine::Vector3 normal{1, 0, 0};
    const bool on = wheels.IsInAcceleratorProps(found, normal);
    EXPECT_EQ(on, c.expected >= 0);
    EXPECT_EQ(found, c.expected >= 0 ? pieces[c.expected] : nullptr);
    EXPECT_NEAR(normal.y, 1, 1e-3f);
    x += 20;
  }
}

TEST_F(WheelsTest, WheelModelsFollowTheCollidersAndTheFrontOnesShowTheSteering) {
  Road();
  game::Car* car = MakeCar({0, 0.3f, 0});
  CarWheels wheels(*car);
  Seconds(1);
  engine::Transform* trunk = car->transform()->Find("trunk");
  wheels.SyncWheelModel(kStep, false);
  for (int slot = 0; slot < 4; ++slot) {
    engine::Vector3 pos;
    engine::Quaternion rot;
    Wheel(car, slot)->GetWorldPose(pos, rot);
    const engine::Vector3 model = trunk->Find(CarWheels::kModelNames[slot])->position();
    EXPECT_NEAR((model - pos).magnitude(), 0, 1e-3f) << slot;
  }

  // The body yawed 45 degrees to the right: the front wheels turn back, at most 30 degrees.
  trunk->SetLocalEulerAngles({0, 45, 0});
  wheels.SyncWheelModel(1.0f, true);
  EXPECT_NEAR(wheels.wheelOffsetAngle[0], -30, 1e-3f);
  EXPECT_NEAR(wheels.wheelOffsetAngle[1], -30, 1e-3f);
  EXPECT_FLOAT_EQ(wheels.wheelOffsetAngle[2], 0);
  // Eased at 5 x dt towards straight when the steering look is off.
  wheels.SyncWheelModel(0.1f, false);
  EXPECT_NEAR(wheels.wheelOffsetAngle[0], -15, 1e-3f);
}

// The ground under a wheel may go while the car stands on it (a wheel thrown off a wreck, a prop
// taken away). In a frame too short for a fixed step the wheels keep their last contact; the car
// reads it in its update and must find no ground object there.
TEST_F(WheelsTest, GroundDestroyedUnderTheWheelsIsNoGroundInAFrameWithoutAFixedStep) {
  for (const bool robot : {false, true}) {
    SCOPED_TRACE(robot ? "robot form" : "car form");
    ResetWorld();
    MakeRuntime();
    testcar::MakeTestRoad(400);
    engine::GameObject* ground = Box("plank", {0, 0.1f, 0}, {6, 0.2f, 8}, game::Layers::Acceleration);
    ground->AddComponent<MapPropsAccelerator>();
    testcar::TestCarRows rows;
    game::Car* car = testcar::MakeTestCar<game::Car>(rows, {.position = {0, 0.6f, 0}, .robot = robot});
    if (robot) {
      // As robot bodies are authored: the body's collider above the wheels, which carry it.
      car->robotTruck()->GetComponent<engine::BoxCollider>()->SetCenter({0, 1.3f, 0});
      car->TransformToRobotDirect();
    }
    Seconds(1);
    MapPropsAccelerator* acc = nullptr;
    engine::Vector3 normal;
    ASSERT_TRUE(car->wheels()->IsInAcceleratorProps(acc, normal));
    ASSERT_EQ(acc, ground->GetComponent<MapPropsAccelerator>());

    engine::Destroy(ground);
    Steps(1);  // destroyed at the end of this frame, after its fixed step
    car->Play();
    engine::Engine::RunFrame(kStep / 4);  // no fixed step: the wheels' contact is the old one
    EXPECT_FALSE(car->wheels()->IsInAcceleratorProps(acc, normal));
    EXPECT_EQ(acc, nullptr);
  }
}

}  // namespace
}  // namespace wheelstest
