// Traffic vehicles bursting into pieces when a car rams them.
#include "game/level/walkers/MapPropsVehicle.h"
#include "unit/level_props/PropsFixture.h"

namespace propstest {
namespace {

using engine::Vector3;

// Drives cars into traffic vehicles and checks when a vehicle stays whole and when it bursts. The
// order of calls matters: a vehicle made before MakeRuntime keeps a kinematic body, and one that
// was not entered ignores a ram. A burst destroys the vehicle but not its pieces, which move under
// the runtime's deadModelRoot with bodies of their own. The vehicle is therefore watched through a
// Handle, which turns false once its object is gone.
TEST_F(PropsTest, VehicleIsDynamicOnlyInALevel) {
  Vehicle outside = MakeVehicle({0, 0, 10});
  EXPECT_TRUE(outside.body->isKinematic());
  MakeRuntime();
  Vehicle inside = MakeVehicle({0, 0, 20});
  EXPECT_FALSE(inside.body->isKinematic());
}

TEST_F(PropsTest, VehicleIgnoresRamsUntilWokenAndFromObjectsWithoutACar) {
  MakeRuntime();
  // The rammer: a car with its collider on its own object, a car whose collider sits on a child
  // object (as every car of the content has them: the body carries the car), or a body with no car.
  enum class Rammer { Car, CarByChildCollider, NoCar };
  struct Case {
    bool woken;
    Rammer rammer;
    bool bursts;
  };
  for (const Case c : {Case{false, Rammer::Car, false}, Case{true, Rammer::NoCar, false},
                       Case{true, Rammer::CarByChildCollider, true}}) {
    SCOPED_TRACE(static_cast<int>(c.rammer) * 2 + c.woken);
    Vehicle v = MakeVehicle({0, 0.75f, 6});
    engine::Handle<game::MapPropsVehicle> handle = v.vehicle;
    if (c.woken) v.vehicle->Enter();
    engine::GameObject* rammer = nullptr;
    if (c.rammer == Rammer::NoCar) {
      rammer = Box("crate", {0, 0.5f, 0}, {2, 1, 4});
      Body(rammer, 1000)->SetVelocity({0, 0, 10});
    } else {
      rammer = MakeCar({0, 0.5f, 0}, {0, 0, 10}, c.rammer == Rammer::Car)->gameObject();
    }
    Seconds(0.5f);
    EXPECT_EQ(!handle, c.bursts);
    if (!c.bursts)
      for (auto* piece : v.pieces) EXPECT_EQ(piece->transform()->parent(), v.vehicle->transform());
    engine::DestroyImmediate(rammer);
    if (handle) engine::DestroyImmediate(v.vehicle->gameObject());
  }
}

TEST_F(PropsTest, RammedVehicleBurstsIntoPiecesUnderTheWreckRoot) {
  game::LevelRuntime* runtime = MakeRuntime();
  Vehicle v = MakeVehicle({0, 0.75f, 6});
  engine::Handle<game::MapPropsVehicle> handle = v.vehicle;
  v.vehicle->Enter();
  TestCar* car = MakeCar({0, 0.5f, 0}, {0, 0, 10}, true, 1000, /*host=*/true);
  engine::Transform* wrecks = runtime->deadModelRoot.Get();
  // Stepping singly and stopping at the first wreck lets the velocities below be read right after
  // the burst; the limit of 100 ends the loop if no ram happens.
  for (int i = 0; i < 100 && wrecks->childCount() == 0; ++i) Steps(1);
  EXPECT_FALSE(handle);  // gone at the end of the frame of the ram
  ASSERT_EQ(wrecks->childCount(), 3);
  // Last child first.
  EXPECT_EQ(wrecks->GetChild(0)->name(), "piece2");
  const Vector3 carVelocity = car->velocity();
  for (engine::GameObject* piece : v.pieces) {
    SCOPED_TRACE(piece->name());
    EXPECT_EQ(piece->transform()->parent(), wrecks);
    EXPECT_EQ(piece->layer(), 13);  // "Dead"
    EXPECT_TRUE(piece->GetComponent<engine::BoxCollider>()->enabled());
    auto* rb = piece->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 40);
    EXPECT_FLOAT_EQ(rb->drag(), 0.2f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
    EXPECT_EQ(rb->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    // Pieces take over the car's velocity plus a spread: beside a car doing 10 along z, a piece
    // would leave at 15 to 30.
    const Vector3 extra = rb->velocity() - carVelocity;
    EXPECT_GE(extra.x, -2.0f);
    EXPECT_LE(extra.x, 2.0f);
    EXPECT_GE(extra.y, 0.0f);
    EXPECT_LE(extra.y, 4.0f);
    EXPECT_GE(extra.z, 5.0f);
    EXPECT_LE(extra.z, 20.0f);
  }
  engine::Transform* fx = runtime->transform()->Find("fx baozha");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->position().z, 6.0f, 0.5f);
  // The pieces fly on; the car is not hurt.
  Seconds(0.5f);
  EXPECT_FALSE(car->IsDead());
  EXPECT_GT(v.pieces[0]->transform()->position().z, car->transform()->position().z);
}

}  // namespace
}  // namespace propstest
