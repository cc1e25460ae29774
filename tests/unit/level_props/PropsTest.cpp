// Pickups, deadly obstacles, loose obstacles, animated scenery, ramps and the finish line.
#include <nlohmann/json.hpp>

#include "game/level/props/MapPropsAccelerator.h"
#include "game/level/props/MapPropsAnimated.h"
#include "game/level/props/MapPropsEnergy.h"
#include "game/level/props/MapPropsObstacle.h"
#include "game/level/props/PropsDead.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "support/CarTestAccess.h"
#include "unit/level_props/PropsFixture.h"

namespace propstest {
namespace {

using engine::Vector3;

// An energy pickup: a trigger box with a model below it.
game::MapPropsEnergy* MakeEnergy(Vector3 pos, int value) {
  // The child has no collider and is there to show that the layer reaches the model too. The value
  // is set after the component is added, so it has to be read at pickup time.
  engine::GameObject* g = engine::GameObject::Create("energy");
  g->transform()->SetPosition(pos);
  g->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
  engine::GameObject::Create("model", g->transform());
  auto* energy = g->AddComponent<game::MapPropsEnergy>();
  energy->energyValue = value;
  return energy;
}

TEST_F(PropsTest, EnergyGoesToALiveCarOnceAndTheDeadAreIgnored) {
  game::LevelRuntime* runtime = MakeRuntime();
  game::MapPropsEnergy* energy = MakeEnergy({0, 0, 3}, 7);
  engine::Handle<game::MapPropsEnergy> pickup = energy;
  EXPECT_EQ(energy->gameObject()->layer(), 17);  // "Energon", children too
  EXPECT_EQ(energy->transform()->GetChild(0)->gameObject()->layer(), 17);

  // A dead car drives through: nothing happens and the pickup stays.
  TestCar* ghost = MakeCar({0, 0, 0}, {0, 0, 10});
  game::CarTestAccess::dead(*ghost) = true;
  Seconds(1);
  EXPECT_TRUE(pickup);
  EXPECT_FLOAT_EQ(ghost->energy(), 0);
  engine::DestroyImmediate(ghost->gameObject());

  // A live car with two colliders overlapping the trigger in the same step is paid once.
  TestCar* car = MakeCar({0, 0, -2}, {0, 0, 10});
  Box("bar", {0, 0, -0.5f}, {1, 1, 1}, car->transform());  // flush with the front
  car->SetEnergy(5);
  Seconds(1);
  EXPECT_FALSE(pickup);
  EXPECT_FLOAT_EQ(car->energy(), 12);
  engine::Transform* fx = runtime->transform()->Find("fx Explode");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->position().y, 1.7f, 1e-4f);
  EXPECT_NEAR(fx->position().z, 3.0f, 1e-4f);
}

TEST_F(PropsTest, DeadlyObstacleKillsTheCarWhoseBodyRunsIntoIt) {
  auto makeDead = [](float z) {
    engine::GameObject* wall = Box("dead", {0, 0, z}, {4, 2, 1});
    Box("spike", {0, 2, z}, {1, 1, 1}, wall->transform());
    return wall->AddComponent<game::PropsDead>();
  };
  game::PropsDead* dead = makeDead(4);
  EXPECT_EQ(dead->gameObject()->layer(), 20);  // "Obstacle", the object only
  EXPECT_EQ(dead->transform()->GetChild(0)->gameObject()->layer(), 0);
  engine::DestroyImmediate(dead->gameObject());

  // What runs into it: a car with its collider on its own object, a car whose collider sits on a
  // child object (as every car of the content has them: the body carries the car), a body with no
  // car, or a piece with a body of its own under a car (it moves apart from the car: not the car).
  enum class Toucher { Car, CarByChildCollider, NoCar, OwnBodyUnderCar };
  struct Case {
    Toucher toucher;
    bool kills;
  };
  for (const Case c : {Case{Toucher::Car, true}, Case{Toucher::CarByChildCollider, true},
                       Case{Toucher::NoCar, false}, Case{Toucher::OwnBodyUnderCar, false}}) {
    SCOPED_TRACE(static_cast<int>(c.toucher));
    engine::GameObject* wall = makeDead(4)->gameObject();
    engine::GameObject* toucher = nullptr;
    TestCar* car = nullptr;
    if (c.toucher == Toucher::NoCar) {
      toucher = Box("crate", {0, 0, 0}, {2, 1, 4});
      Body(toucher, 1000)->SetVelocity({0, 0, 10});
    } else if (c.toucher == Toucher::OwnBodyUnderCar) {
      car = MakeCar({0, 0, -20}, {0, 0, 0});
      toucher = Box("piece", {0, 0, 0}, {2, 1, 4}, car->transform());
      Body(toucher, 100)->SetVelocity({0, 0, 10});
    } else {
      car = MakeCar({0, 0, 0}, {0, 0, 10}, c.toucher == Toucher::Car);
    }
    engine::Handle<TestCar> handle = car;
    int reason = 0;
    if (car) car->onCarDead.Add([&reason, car] { reason = car->deathReason; });
    Seconds(1);
    EXPECT_EQ(reason, c.kills ? 2 : 0);
    if (c.kills) EXPECT_FALSE(handle);  // the car object is gone with its death
    if (handle) engine::DestroyImmediate(handle.Get()->gameObject());
    if (c.toucher == Toucher::NoCar) engine::DestroyImmediate(toucher);
    engine::DestroyImmediate(wall);
  }
}

TEST_F(PropsTest, HostKilledByADeadlyObstacleRecordsReasonTwo) {
  game::LevelRuntime* runtime = MakeRuntime();
  Box("dead", {0, 0, 4}, {4, 2, 1})->AddComponent<game::PropsDead>();
  // The host flag is what makes this death show up in the level's statistics.
  MakeCar({0, 0, 0}, {0, 0, 10}, true, 1000, /*host=*/true);
  Seconds(1);
  EXPECT_EQ(runtime->statistics.hostDeadReason, 2);
}

TEST_F(PropsTest, ObstacleBecomesLoosePiecesWhenWoken) {
  engine::GameObject* root = Empty("obstacle", {0, 0, 40});
  auto* obstacle = root->AddComponent<game::MapPropsObstacle>();
  std::vector<engine::Rigidbody*> bodies;
  std::vector<engine::BoxCollider*> colliders;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* piece = Box("piece", {0, 0.5f + i, 40}, {1, 1, 1}, root->transform());
    auto* rb = piece->AddComponent<engine::Rigidbody>();
    // Kinematic and trigger together are the sleeping state: the piece neither falls nor blocks
    // anything. Enter has to undo both on each piece below the obstacle.
    rb->SetIsKinematic(true);
    auto* col = piece->GetComponent<engine::BoxCollider>();
    col->SetIsTrigger(true);
    bodies.push_back(rb), colliders.push_back(col);
  }
  // Asleep, gravity does nothing to kinematic pieces.
  Seconds(0.5f);
  // Index 2 is the top of the stack, with its centre at 0.5 + 2 = 2.5.
  EXPECT_NEAR(bodies[2]->transform()->position().y, 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(obstacle->localZ(), 190.0f);  // kept 150 units longer

  obstacle->Enter();
  EXPECT_TRUE(obstacle->isRunning());
  for (auto* rb : bodies) {
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
  }
  for (auto* col : colliders) EXPECT_FALSE(col->isTrigger());
  Seconds(0.5f);
  EXPECT_LT(bodies[2]->transform()->position().y, 2.0f);  // falling now
}

TEST_F(PropsTest, AcceleratorStaysOnceWoken) {
  auto* ramp = Empty("ramp", {0, 0, 10})->AddComponent<game::MapPropsAccelerator>();
  EXPECT_TRUE(ramp->autoDestory);
  ramp->Enter();
  EXPECT_TRUE(ramp->isRunning());
  // Waking the ramp clears the flag it was created with, so it is no longer removed automatically.
  EXPECT_FALSE(ramp->autoDestory);
  EXPECT_EQ(ramp->resBasePath(), "Entities/MapProps/Accelerator/");
}

// The clip loops, so once started it is still playing however many steps a test runs.
engine::ClipPtr WaveClip() {
  std::string error;
  auto clip =
      engine::AnimationClip::FromJson(nlohmann::json::parse(R"({"name": "Wave", "length": 1, "loop": true,
        "curves": [{"path": "", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]})"),
                                      error);
  return std::make_shared<const engine::AnimationClip>(*clip);
}

// The props compare their own z with that of this camera; its height plays no part in the tests.
engine::Transform* MakeMainCamera(float z) {
  engine::GameObject* g = engine::GameObject::Create("MainCamera");
  g->SetTag("MainCamera");
  g->AddComponent<engine::Camera>();
  g->transform()->SetPosition({0, 5, z});
  return g->transform();
}

TEST_F(PropsTest, AnimatedPropLaunchesByItsMode) {
  struct Case {
    int mode;
    float propZ;
    float cameraBefore;  // camera z while it must wait (ignored for immediate)
    float cameraAfter;   // camera z once it must run
  };
  // Each waiting case has the camera half a unit before and half a unit past its limit. For the
  // distance mode 19.5 + 80 = 99.5 is short of 100, while 20.5 + 80 = 100.5 is beyond it.
  const Case cases[] = {
      {game::MapPropsAnimated::immediate, 500, 0, 0},
      {game::MapPropsAnimated::offscreen, 50, 49.5f, 50.5f},  // only once the camera has passed
      {game::MapPropsAnimated::distance, 100, 19.5f, 20.5f},  // camera z + 80 > prop z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // SetUp runs once for the whole loop, so the camera and prop of the previous case have to be
    // cleared here.
    ResetWorld();
    engine::Transform* camera = MakeMainCamera(0);
    engine::GameObject* g = Empty("animated", {0, 0, c.propZ});
    auto* legacy = g->AddComponent<engine::Animation>();
    legacy->AddClip(WaveClip());
    auto* prop = g->AddComponent<game::MapPropsAnimated>();
    // Set after the component is created, so the mode must not be acted on before Enter.
    prop->launchMode = c.mode;
    EXPECT_FALSE(legacy->enabled());  // held still from creation
    EXPECT_FLOAT_EQ(prop->localZ(), game::MapPropsAnimated::kNeverRemovedZ);

    prop->Enter();  // woken long before its moment
    // The immediate mode skips this block and gets no step at all: it must already be running when
    // Enter returns. The others are only armed by Enter, then start in the first step after the
    // camera passes the limit.
    if (c.mode != game::MapPropsAnimated::immediate) {
      camera->SetPosition({0, 5, c.cameraBefore});
      Seconds(1);
      EXPECT_FALSE(prop->isActive);
      EXPECT_FALSE(legacy->isPlaying());
      camera->SetPosition({0, 5, c.cameraAfter});
      Steps(1);
    }
    EXPECT_TRUE(prop->isActive);
    EXPECT_TRUE(legacy->enabled());
    EXPECT_TRUE(legacy->isPlaying());
  }
}

TEST_F(PropsTest, AnimatedPropWithoutLegacyClipsUsesItsStateMachine) {
  MakeMainCamera(0);
  engine::GameObject* g = Empty("animated", {0, 0, 30});
  auto* machine = g->AddComponent<engine::Animator>();
  auto* prop = g->AddComponent<game::MapPropsAnimated>();
  // With no legacy animation on the object, the state machine is the one held still from creation.
  EXPECT_FALSE(machine->enabled());
  prop->launchMode = game::MapPropsAnimated::distance;
  prop->Enter();
  // The condition already holds when Enter is called, so the prop starts there without waiting for
  // a step.
  EXPECT_TRUE(prop->isActive);  // 0 + 80 > 30
  EXPECT_TRUE(machine->enabled());
}

}  // namespace
}  // namespace propstest
