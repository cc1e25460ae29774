// Motor and brake torque from the target speed, for the car body's wheels and the robot's.
#include "game/vehicles/RobotWheels.h"
#include "support/CarTestAccess.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

using game::CarWheels;
using game::RobotWheels;
using game::WheelDrive;

// Target speeds: 10 driving, 5 coasting, 20 boosting.
WheelDrive Values(bool drive, bool idling, bool boosting) {
  // The speeds above follow from the RPM values at 20 RPM per unit of speed: 200 gives 10, 100
  // gives 5 and 400 gives 20. The torques are round numbers so that the shares in the table below
  // are easy to recognise.
  WheelDrive d;
  d.drive = drive;
  d.idlingDrive = idling;
  d.isAccelerating = boosting;
  d.idleRPM = 100;
  d.maxRPM = 200;
  d.accelerateMaxRPM = 400;
  d.maxMotorTorque = 1000;
  d.accelerateMaxMotorTorque = 3000;
  d.maxBrakeTorque = 800;
  return d;
}

// One row: the three drive flags and the forward speed go in, and the torques expected on a single
// wheel come out. The car body and the robot get the same input but share it out differently.
struct DriveCase {
  const char* name;
  bool drive, idling, boosting;
  float vz;
  // The two drive wheels split the motor torque, so each gets half: 1000 becomes 500, and 3000
  // when boosting becomes 1500.
  float carMotor, carBrake;      // per drive wheel of the car body
  // Each robot wheel gets the full motor torque, not a half.
  float robotMotor, robotBrake;  // per robot wheel
};

// Waiting brakes with 800 x 0.5 = 400 on a car wheel and 800 x 0.35 = 280 on a robot wheel.
// Coasting at or below idle speed pushes with 0.3 of the normal torque, 300 for a robot wheel and
// 150 for a car wheel. Above the target the motor is off, and only the coasting flag adds a brake
// of 400. That holds during a boost too: boosting picks the target speed and torque, but coasting
// still decides whether to brake.
const DriveCase kDriveCases[] = {
    {"waiting brakes", false, false, false, 3, 0, 400, 0, 280},
    {"below target", true, false, false, 4, 500, 0, 1000, 0},
    {"exactly at target still pushes", true, false, false, 10, 500, 0, 1000, 0},
    {"above target coasts freely", true, false, false, 10.5f, 0, 0, 0, 0},
    {"coasting below idle speed", true, true, false, 5, 150, 0, 300, 0},
    {"coasting above idle speed half-brakes", true, true, false, 6, 0, 400, 0, 400},
    {"boost below boost speed", true, false, true, 15, 1500, 0, 3000, 0},
    {"boost beats coasting", true, true, true, 15, 1500, 0, 3000, 0},
    {"boost above boost speed", true, false, true, 21, 0, 0, 0, 0},
    {"coasting boost above boost speed", true, true, true, 21, 0, 400, 0, 400},
};

TEST_F(WheelsTest, DriveTorqueFollowsTheTargetSpeed) {
  // Without gravity the car hangs where it is put. No frame runs in this test, so each velocity
  // set below is exactly what AdjustRPM reads.
  engine::Physics::SetGravity({0, 0, 0});
  game::Car* car = MakeCar({0, 5, 0});
  engine::GameObject* robot = engine::GameObject::Create("robot", car->transform());
  for (const char* name : RobotWheels::kColliderNames)
    engine::GameObject::Create(name, robot->transform())->AddComponent<engine::WheelCollider>();
  // Must be set before RobotWheels is built, because the constructor takes its grip curve from
  // this wheel.
  robot->transform()->GetChild(0)->GetComponent<engine::WheelCollider>()->forwardFriction.extremumValue = 3;
  CarWheels wheels(*car);
  RobotWheels robotWheels(*car);
  // The robot grips with its left wheel's forward curve, stiffer, and never sideways.
  EXPECT_FLOAT_EQ(robotWheels.srcFrowardFrictionCurve.extremumValue, 3);
  EXPECT_FLOAT_EQ(robotWheels.srcFrowardFrictionCurve.stiffness, 8);
  EXPECT_FLOAT_EQ(robotWheels.srcSidewaysFrictionCurve.extremumValue, 0);
  EXPECT_EQ(robotWheels.wheelColliderArray[1]->gameObject()->layer(), game::Layers::Wheel);
  EXPECT_TRUE(robotWheels.IsFly()) << "neither robot wheel touches the ground";
  // The same two wheel sets serve all rows, so each call also has to overwrite the torques left by
  // the row before.
  for (const DriveCase& c : kDriveCases) {
    SCOPED_TRACE(c.name);
    car->rigbody()->SetVelocity({0, 0, c.vz});
    const WheelDrive values = Values(c.drive, c.idling, c.boosting);
    wheels.AdjustRPM(values);
    robotWheels.AdjustRPM(values);
    // Slots 2 and 3 are the rear axle, which drives a four-wheel car.
    for (int slot : {2, 3}) {
      EXPECT_FLOAT_EQ(Wheel(car, slot)->motorTorque, c.carMotor) << slot;
      EXPECT_FLOAT_EQ(Wheel(car, slot)->brakeTorque, c.carBrake) << slot;
    }
    for (int slot : {0, 1}) {
      EXPECT_FLOAT_EQ(Wheel(car, slot)->motorTorque, 0) << "front wheels roll free";
      EXPECT_FLOAT_EQ(robotWheels.wheelColliderArray[slot]->motorTorque, c.robotMotor);
      EXPECT_FLOAT_EQ(robotWheels.wheelColliderArray[slot]->brakeTorque, c.robotBrake);
      // Damping is checked only for driving rows; the waiting row makes no promise about it.
      if (c.drive) EXPECT_FLOAT_EQ(robotWheels.wheelColliderArray[slot]->wheelDampingRate, 2);
    }
  }
}

// Covers four and six wheels, since the driving axle is found from the wheel count and not from
// fixed slots.
TEST_F(WheelsTest, TheRearmostAxleDrives) {
  engine::Physics::SetGravity({0, 0, 0});
  for (int count : {4, 6}) {
    SCOPED_TRACE(count);
    game::Car* car = MakeCar({count * 10.0f, 5, 0}, count);
    // Marks the front wheel with values that can be recognised later. The constructor reads them,
    // so they have to be in place before CarWheels is built.
    Wheel(car, 0)->forwardFriction = {0.3f, 2.0f, 0.7f, 1.5f, 1.0f};
    Wheel(car, 0)->wheelDampingRate = 0.25f;
    CarWheels wheels(*car);
    // Wheels are numbered in pairs from the front, left before right: with six wheels the last
    // axle is slots 4 and 5, with four it is 2 and 3.
    const int right = count - 1, left = count - 2;
    // The drive array holds the right wheel first, the reverse of the slot order.
    EXPECT_EQ(wheels.driveColliderArray[0].Get(), Wheel(car, right));
    EXPECT_EQ(wheels.driveColliderArray[1].Get(), Wheel(car, left));
    // Runs over the wheels that do not drive, slots 0 to 3 on the six-wheel car; their damping is
    // cut to almost nothing so that they roll freely.
    for (int slot = 0; slot < left; ++slot)
      EXPECT_FLOAT_EQ(Wheel(car, slot)->wheelDampingRate, 0.0001f) << slot;
    // The front-most wheel's forward curve, stiffened; no sideways grip at all.
    EXPECT_FLOAT_EQ(wheels.srcFrowardFrictionCurve.extremumValue, 2.0f);
    EXPECT_FLOAT_EQ(wheels.srcFrowardFrictionCurve.stiffness, 6);
    EXPECT_FLOAT_EQ(wheels.srcSidewaysFrictionCurve.stiffness, 0);
    // Half each for the two driving wheels, also on the six-wheel car, because only one axle
    // drives.
    EXPECT_FLOAT_EQ(wheels.driveAverageFactor, 0.5f);
    // The models hang under the body, which sits kTrunkZ forward.
    EXPECT_FLOAT_EQ(wheels.wheelModelZOffset, kTrunkZ);
    EXPECT_EQ(car->transform()->Find("trunk")->Find(CarWheels::kModelNames[0]) != nullptr, true);
    EXPECT_EQ(Wheel(car, 0)->gameObject()->layer(), game::Layers::Wheel);
  }
}

TEST_F(WheelsTest, OutOfControlLeavesTheFreeWheelsWithoutGripForGood) {
  engine::Physics::SetGravity({0, 0, 0});
  game::Car* car = MakeCar({0, 5, 0});
  CarWheels wheels(*car);
  // Gives the wheels motor torque and grip first; otherwise the zeros checked below would prove
  // little.
  wheels.AdjustRPM(Values(true, false, false));
  wheels.ZeroTorque();
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_FLOAT_EQ(Wheel(car, slot)->forwardFriction.stiffness, 0) << slot;
    EXPECT_FLOAT_EQ(Wheel(car, slot)->motorTorque, 0) << slot;
    EXPECT_FLOAT_EQ(Wheel(car, slot)->brakeTorque, 0) << slot;
  }
  // Driving again restores grip only on the wheels that drive. The front pair stays at 0, since
  // AdjustRPM does not touch its stiffness.
  wheels.AdjustRPM(Values(true, false, false));
  EXPECT_FLOAT_EQ(Wheel(car, 2)->forwardFriction.stiffness, 6);
  EXPECT_FLOAT_EQ(Wheel(car, 3)->forwardFriction.stiffness, 6);
  EXPECT_FLOAT_EQ(Wheel(car, 0)->forwardFriction.stiffness, 0);
  EXPECT_FLOAT_EQ(Wheel(car, 1)->forwardFriction.stiffness, 0);

  wheels.Brake(800);
  // Brake puts the whole value on each drive wheel, unlike the halved brake of AdjustRPM, and also
  // clears the motor torque set just before.
  EXPECT_FLOAT_EQ(Wheel(car, 2)->brakeTorque, 800);
  EXPECT_FLOAT_EQ(Wheel(car, 2)->motorTorque, 0);
}

// Drives the car body's wheels with fixed values every frame, as the car does.
struct WheelDriver : engine::Component {
  // Borrowed from the test and used without a check, so it must be set before the first frame and
  // outlive the frames that run.
  CarWheels* wheels = nullptr;
  // May be replaced between frames; the next Update picks up the change.
  WheelDrive values;
  void Update() override { wheels->AdjustRPM(values); }
};

TEST_F(WheelsTest, ACarOnItsWheelsHoldsItsTargetSpeed) {
  Road();
  // The body is left free here because the wheels really have to move it.
  game::Car* car = MakeCar({0, 0.3f, 0}, 4, /*frozen=*/false);
  CarWheels wheels(*car);
  auto* driver = car->gameObject()->AddComponent<WheelDriver>();
  driver->wheels = &wheels;
  driver->values = Values(true, false, false);
  Seconds(8);
  EXPECT_NEAR(car->velocity().z, 10, 0.6f);
  EXPECT_TRUE(wheels.AllGround());

  // Coasting: the car slows to the idle speed, braking above it.
  driver->values = Values(true, true, false);
  // The car starts near 10, above the idle speed of 5, so the drive wheels brake until it drops
  // there; below 5 the weak coasting push takes over and holds it.
  Seconds(8);
  EXPECT_NEAR(car->velocity().z, 5, 0.6f);
}

}  // namespace
}  // namespace wheelstest

namespace wheelstest {
namespace {

TEST_F(WheelsTest, TheDriveReadsTheCarsTargetsWithTheirBonuses) {
  game::Car* car = MakeCar({0, 5, 0});
  // The car keeps a pointer to this local row, so it has to stay alive until the values have been
  // read.
  game::CarRemouldBean remould;
  remould.m_speed = 10;
  remould.m_acceleration = 100;
  game::CarTestAccess::gaiLiangAttribute(*car) = &remould;
  car->SetMaxRPM(200);
  car->SetAccelerateMaxRPM(400);
  car->SetMaxMotorTorque(1000);
  car->SetAccelerateMaxMotorTorque(3000);
  game::CarTestAccess::idleRPM(*car) = 90;
  game::CarTestAccess::maxBrakeTorque(*car) = 800;
  car->SetWeaponAddRpm(30);
  car->SetWeaponAddMotor(50);
  car->SetDrive(true);
  car->SetIdlingDrive(true);
  game::CarTestAccess::isAccelerating(*car) = true;
  const game::WheelDrive d = game::WheelDrive::Of(*car);
  EXPECT_TRUE(d.drive && d.idlingDrive && d.isAccelerating);
  // The base value plus both bonuses: 200 + 10 from the remould row + 30 from the weapon. The
  // boost limit gains the same 40.
  EXPECT_FLOAT_EQ(d.maxRPM, 240);
  EXPECT_FLOAT_EQ(d.accelerateMaxRPM, 440);
  // 1000 + 100 from the remould row + 50 from the weapon; the boost torque gains the same 150.
  EXPECT_FLOAT_EQ(d.maxMotorTorque, 1150);
  EXPECT_FLOAT_EQ(d.accelerateMaxMotorTorque, 3150);
  EXPECT_FLOAT_EQ(d.idleRPM, 90) << "coasting speed has no bonuses";
  EXPECT_FLOAT_EQ(d.maxBrakeTorque, 800);
}

}  // namespace
}  // namespace wheelstest
