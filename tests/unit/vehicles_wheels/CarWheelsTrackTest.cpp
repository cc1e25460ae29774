// Tyre tracks of the player's car and wheels thrown off a wreck.
#include <cmath>

#include "game/vehicles/CarHost.h"
#include "platform/anim/LineRenderer.h"
#include "support/CarTestAccess.h"
#include "support/TestCar.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

using game::CarWheels;

constexpr const char* kTrackPath = "Effect/Test/TireTrace";

class TrackTest : public WheelsTest {
 protected:
  void SetUp() override {
    WheelsTest::SetUp();
    engine::Resources::RegisterTemplate(kTrackPath, [](engine::Transform* parent) {
      engine::GameObject* g = engine::GameObject::Create("track", parent);
      g->AddComponent<engine::LineRenderer>();
      return g;
    });
    carRow.m_tireTrace = kTrackPath;
    runtime = MakeRuntime();
    Road();
  }
  std::vector<engine::LineRenderer*> Tracks() const {
    return runtime->transform()->GetComponentsInChildren<engine::LineRenderer>(true);
  }
  // Slides the car sideways at `vx` and moves it `dz` forward, as a frame of driving would.
  static void Slide(game::Car* car, float vx, float dz) {
    car->rigbody()->SetVelocity({vx, 0, 0});
    engine::Vector3 p = car->transform()->position();
    car->transform()->SetPosition({p.x, p.y, p.z + dz});
  }
  game::LevelRuntime* runtime = nullptr;
};

TEST_F(TrackTest, TheHostMarksTheRoadWhileSlidingAndTheTrackFadesAfter) {
  game::Car* car = MakeCar({0, 0.3f, 0}, 4, true, /*host=*/true);
  CarWheels wheels(*car);
  Seconds(1);

  wheels.PlayTireTrace(false);
  EXPECT_TRUE(Tracks().empty()) << "rolling straight leaves no mark";

  Slide(car, 3, 0);
  wheels.PlayTireTrace(false);
  ASSERT_EQ(Tracks().size(), 2u) << "the rear axle marks";
  EXPECT_TRUE(wheels.mTireTraces[2] && wheels.mTireTraces[3]);
  EXPECT_FALSE(wheels.mTireTraces[0]);
  const engine::Vector3 first = wheels.mTireTraces[2]->GetPosition(0);
  const engine::Vector3 model = car->transform()->Find("trunk")->Find(CarWheels::kModelNames[2])->position();
  EXPECT_NEAR(first.z, model.z + 0.1f, 1e-4f);
  EXPECT_NEAR(first.y, model.y - (kWheelRadius - 0.15f), 1e-4f);

  Slide(car, 3, 0.3f);  // too close to the last point
  wheels.PlayTireTrace(false);
  EXPECT_EQ(wheels.mTireTraces[2]->positionCount(), 1);
  Slide(car, 3, 0.5f);
  wheels.PlayTireTrace(false);
  EXPECT_EQ(wheels.mTireTraces[2]->positionCount(), 2);

  Slide(car, 0, 0);
  wheels.PlayTireTrace(false);
  EXPECT_FALSE(wheels.mTireTraces[2]);
  Seconds(2.9f);
  EXPECT_EQ(Tracks().size(), 2u);
  Seconds(0.2f);
  EXPECT_TRUE(Tracks().empty());

  // The final coast marks whatever the wheels do.
  wheels.PlayTireTrace(true);
  EXPECT_EQ(Tracks().size(), 2u);

  // Switching the set off (the robot takes over) ends the open tracks, so they never join up later.
  wheels.SetActive(false);
  EXPECT_FALSE(wheels.mTireTraces[2] || wheels.mTireTraces[3]);
  Seconds(3.1f);
  EXPECT_TRUE(Tracks().empty());
}

TEST_F(TrackTest, NoTracksForComputerCarsOrAHiddenBody) {
  game::Car* ai = MakeCar({-3, 0.3f, 0});
  game::Car* host = MakeCar({3, 0.3f, 0}, 4, true, /*host=*/true);
  CarWheels aiWheels(*ai), hostWheels(*host);
  Seconds(1);
  host->transform()->Find("trunk")->gameObject()->SetActive(false);
  Slide(ai, 3, 0);
  Slide(host, 3, 0);
  aiWheels.PlayTireTrace(true);
  hostWheels.PlayTireTrace(true);
  EXPECT_TRUE(Tracks().empty());
}

TEST_F(TrackTest, DeathThrowsTheWheelModelsIntoTheWreckHolder) {
  game::Car* car = MakeCar({0, 0.3f, 0}, 6);
  CarWheels wheels(*car);
  Seconds(1);
  wheels.Death();
  engine::Transform* wrecks = runtime->deadModelRoot.Get();
  ASSERT_EQ(wrecks->childCount(), 6);
  for (engine::Transform* t : wrecks->children()) {
    auto* rb = t->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(rb) << t->name();
    EXPECT_FLOAT_EQ(rb->mass(), 40);
    EXPECT_TRUE(t->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(t->gameObject()->layer(), game::Layers::NameToLayer("Dead"));
  }
  engine::Destroy(car->gameObject());
  Seconds(0.5f);
  // The wheels fly away from a blast behind the car.
  for (engine::Transform* t : wrecks->children()) EXPECT_GT(t->position().magnitude(), 1.0f) << t->name();
}

// A built car (host or not) with wheel models beside its colliders, driving on the road.
template <class C>
C* DrivingTestCar(testcar::TestCarRows& rows, float x, bool robot = false) {
  C* car = testcar::MakeTestCar<C>(rows, {.position = {x, 0.6f, 0}, .robot = robot, .wheelModels = true});
  car->Play();
  return car;
}

TEST_F(TrackTest, TheHostsOwnFramesMarkTheRoadWhileItSteersAndWhileItCoastsToTheStop) {
  testcar::TestCarRows rows;
  rows.cfg.m_tireTrace = kTrackPath;
  auto* host = DrivingTestCar<game::CarHost>(rows, 0);
  Seconds(1);
  EXPECT_TRUE(Tracks().empty()) << "driving straight";

  host->SetTargetX(5);  // a hard swerve: the sideways speed builds up towards the forward speed
  Steps(10);
  ASSERT_GT(std::fabs(host->velocity().x), 1.8f);
  game::CarWheels& wheels = *game::CarTestAccess::carWheels(*host);
  ASSERT_EQ(Tracks().size(), 2u);
  ASSERT_TRUE(wheels.mTireTraces[2] && wheels.mTireTraces[3]);
  EXPECT_FALSE(wheels.mTireTraces[0] || wheels.mTireTraces[1]) << "only the rear axle marks";
  const int points = wheels.mTireTraces[2]->positionCount();
  Steps(5);
  EXPECT_GT(wheels.mTireTraces[2]->positionCount(), points) << "the track grows as the car moves on";

  Seconds(2);  // settled at the edge: no more sliding
  ASSERT_LT(std::fabs(host->velocity().x), 1.8f);
  EXPECT_FALSE(wheels.mTireTraces[2] || wheels.mTireTraces[3]);
  Seconds(3.1f);
  EXPECT_TRUE(Tracks().empty());

  host->DelayStopDrive(1000, host->transform()->position().z);  // the final coast marks throughout
  Steps(2);
  EXPECT_EQ(Tracks().size(), 2u);
}

TEST_F(TrackTest, AComputerCarOrTheHostAsARobotDrawsNoTracksInItsFrames) {
  testcar::TestCarRows rows;
  rows.cfg.m_tireTrace = kTrackPath;
  game::Car* ai = DrivingTestCar<game::Car>(rows, -3);
  auto* host = DrivingTestCar<game::CarHost>(rows, 3, /*robot=*/true);
  host->transform()->SetPosition({3, 0.6f, 30});  // well ahead: the two swerves cross without meeting
  ai->SetTargetX(-3);                             // straight ahead first
  host->SetTargetX(3);
  Seconds(1);
  ASSERT_TRUE(Tracks().empty());
  host->TransformToRobotDirect();
  ai->SetTargetX(5);
  host->SetTargetX(-5);
  Steps(8);  // the swerves build up their sideways speed
  for (int i = 0; i < 10; ++i) {
    Steps(1);
    ASSERT_GT(std::fabs(ai->velocity().x), 1.8f);
    ASSERT_GT(std::fabs(host->velocity().x), 1.8f);
    EXPECT_TRUE(Tracks().empty());
  }
}

}  // namespace
}  // namespace wheelstest
