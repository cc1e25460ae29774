// Steering sets the sideways speed every frame, growing it by at most the steering's grip; the solver
// must still stop the body at what is in the way, with the project's real layer table.
//
// Why the grip bound and the roll hold on the ground exist: with the sideways speed re-imposed in full
// every frame, the push at a contact above the centre of mass (the car's origin, on the road) rolled
// the body, the contact normal tilted, part of that speed came back as upward speed, and the car rode
// up over a low body or a wall instead of being stopped. These cases keep the upright behaviour.
#include <algorithm>
#include <cmath>
#include <string>

#include "CarFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"

namespace cartest {
namespace {

using engine::Vector3;
using game::Car;

class CarSideImpactTest : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    ASSERT_TRUE(engine::PhysicsLayers::Instance().LoadFile(std::string(ROADBRAWL_SOURCE_DIR) +
                                                           "/content/project/layers.json"));
  }
  // Holding its lane at x, already at speed.
  Car* PlayingCar(float x, float speed) {
    Car* car = testcar::MakeTestCar(rows, {.position = {x, 0.6f, 0}});
    car->SetTargetX(x);
    car->Play();
    car->rigbody()->SetVelocity({0, 0, speed});
    return car;
  }
  static float Roll(const Car& car) {
    const float r = car.transform()->eulerAngles().z;
    return r > 180 ? r - 360 : r;
  }
};

TEST_F(CarSideImpactTest, ASteeredCarStopsAtAOneUnitThickBoundaryWall) {
  struct Case {
    float height, speed;  // the sideways speed steering asks for is the forward speed
  };
  for (const Case c : {Case{3, 20}, Case{1, 20}, Case{1, 40}, Case{3, 40}}) {
    SCOPED_TRACE(::testing::Message() << "wall " << c.height << " high, " << c.speed << " units/s");
    engine::Engine::Reset();
    testcar::MakeTestRoad();
    // Face at x = 3; the body is 1.8 wide, so the car's centre rests near x = 2.1.
    engine::GameObject* wall = engine::GameObject::Create("wall");
    wall->SetLayer(engine::PhysicsLayers::Instance().NameToLayer("Boundary"));
    wall->transform()->SetPosition({3.5f, c.height / 2, 150});
    wall->AddComponent<engine::BoxCollider>()->SetSize({1, c.height, 400});
    Car* car = PlayingCar(0, c.speed);
    Run(5);
    car->SetTargetX(Car::roadWidth);
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
      Run(1);
      widest = std::max(widest, car->transform()->position().x);
    }
    EXPECT_LT(widest, 2.3f);
    EXPECT_NEAR(car->transform()->position().x, 2.1f, 0.15f);
    EXPECT_LT(car->transform()->position().y, 1);
  }
}

TEST_F(CarSideImpactTest, AnUprightCarSteeredIntoTheOneAlongsideShovesItInsteadOfPassing) {
  testcar::MakeTestRoad();
  Car* a = PlayingCar(-1.5f, 20);
  Car* b = PlayingCar(1.5f, 20);
  // Roll held, so that only the contact between the bodies is under test (see the note above).
  for (Car* car : {a, b})
    car->rigbody()->SetConstraints(engine::RigidbodyConstraints::FreezeRotationY |
                                   engine::RigidbodyConstraints::FreezeRotationZ);
  Run(5);
  a->SetTargetX(Car::roadWidth);  // straight across b's lane; b keeps steering back to its own
  float closest = 10;
  for (int i = 0; i < 150; ++i) {
    Run(1);
    const Vector3 pa = a->transform()->position(), pb = b->transform()->position();
    if (std::fabs(pa.z - pb.z) < 4) closest = std::min(closest, pb.x - pa.x);
  }
  EXPECT_GT(closest, 1.6f);  // about a body width (1.8) apart at all times
  // Both steer with the same grip, so b holds its lane against the push instead of giving way.
  EXPECT_GT(b->transform()->position().x, 1.4f);
  EXPECT_LT(a->transform()->position().y, 1);
  EXPECT_NEAR(Roll(*a), 0, 0.5f);
}

}  // namespace
}  // namespace cartest
