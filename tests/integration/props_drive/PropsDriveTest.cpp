// A car drives down a straight road through an energy pickup, a walker, an obstacle and a traffic
// vehicle, waking each as it comes within range, and every one of them reacts to it.
#include <vector>

#include "game/level/props/MapPropsEnergy.h"
#include "game/level/props/MapPropsObstacle.h"
#include "game/level/props/ObstacleCollisionHolder.h"
#include "unit/level_props/PropsFixture.h"

namespace propstest {
namespace {

using engine::Vector3;

constexpr float kWakeRange = 30;  // the props wake when the car is this close

TEST_F(PropsTest, CarDrivesThroughEveryKindOfProp) {
  game::LevelRuntime* runtime = MakeRuntime();
  Box("road", {0, -0.5f, 100}, {20, 1, 300})->SetLayer(8);

  // The props, in road order.
  std::vector<engine::Handle<game::MapProps>> props;
  engine::GameObject* energyObject = Box("energy", {0, 1, 15}, {2, 2, 2});
  energyObject->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  auto* energy = energyObject->AddComponent<game::MapPropsEnergy>();
  energy->energyValue = 10;
  props.emplace_back(energy);

  // Before the obstacle: its flying pieces would knock the walker over first.
  Walker walker = MakeWalker({0, 0, 30});
  props.emplace_back(walker.walker);

  engine::GameObject* obstacleObject = Empty("obstacle", {0, 0, 45});
  auto* obstacle = obstacleObject->AddComponent<game::MapPropsObstacle>();
  std::vector<engine::GameObject*> pieces;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* piece = Box("piece", {0, 0.5f + i, 45}, {1, 1, 1}, obstacleObject->transform());
    piece->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    piece->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    piece->AddComponent<game::ObstacleCollisionHolder>();
    pieces.push_back(piece);
  }
  props.emplace_back(obstacle);

  Vehicle vehicle = MakeVehicle({0, 0.75f, 70});
  vehicle.body->SetUseGravity(true);
  engine::Handle<game::MapPropsVehicle> vehicleHandle = vehicle.vehicle;
  props.emplace_back(vehicle.vehicle);

  // The player's car, held at 15 units per second by its motor.
  TestCar* car = MakeCar({0, 0.5f, 0}, {0, 0, 15}, true, 1000, /*host=*/true);
  car->rigbody()->SetUseGravity(true);
  car->gameObject()->AddComponent<Driver>()->velocity = {0, 0, 15};
  car->SetEnergy(20);
  engine::Handle<TestCar> carHandle = car;

  std::vector<Vector3> pieceStarts;
  for (auto* piece : pieces) pieceStarts.push_back(piece->transform()->position());
  std::vector<bool> woken(props.size(), false);
  for (int frame = 0; frame < 300 && carHandle; ++frame) {
    const float carZ = car->transform()->position().z;
    for (size_t i = 0; i < props.size(); ++i) {
      game::MapProps* prop = props[i].Get();
      if (prop && !woken[i] && prop->transform()->position().z - carZ < kWakeRange) {
        prop->Enter();
        woken[i] = true;
      }
    }
    Steps(1);
  }
  ASSERT_TRUE(carHandle);
  EXPECT_FALSE(car->IsDead());
  EXPECT_GT(car->transform()->position().z, 80);

  // The pickup paid its energy and is gone.
  EXPECT_FLOAT_EQ(car->energy(), 30);
  EXPECT_FALSE(props[0]);

  // The obstacle's pieces were knocked about.
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_FALSE(pieces[i]->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_GT((pieces[i]->transform()->position() - pieceStarts[i]).magnitude(), 1.0f) << i;
  }

  // The walker flies as a rag doll, ahead of where it stood.
  EXPECT_FALSE(walker.walker->isRunning());
  EXPECT_TRUE(walker.skeleton->activeSelf());
  EXPECT_GT(walker.pelvis->transform()->position().z, 60);

  // The vehicle burst into pieces that now lie in the wreck holder.
  EXPECT_FALSE(vehicleHandle);
  EXPECT_EQ(runtime->deadModelRoot->childCount(), 3);
  for (auto* piece : vehicle.pieces) EXPECT_EQ(piece->transform()->parent(), runtime->deadModelRoot.Get());
}

}  // namespace
}  // namespace propstest
