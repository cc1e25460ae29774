// Tyre tracks of the player's car and wheels thrown off a wreck.
#include "platform/anim/LineRenderer.h"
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
    car->rigbody->SetVelocity({vx, 0, 0});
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

}  // namespace
}  // namespace wheelstest
