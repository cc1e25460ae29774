// The display car: standing on its wheels, changing form on its own timer, weapons at the virtual
// target; and the follow mover.
#include "PropsFixture.h"
#include "game/vehicles/CarShow.h"
#include "game/vehicles/FollowCarMove.h"
#include "game/weapons/Weapon.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "support/CarTestAccess.h"

namespace propstest {
namespace {

using game::CarShow;

// Runs the display car through simulated time and reads its state at chosen moments. MakeShowCar
// puts a road under the car and hands it back initialised, and from then on its form changes and
// weapon attacks come from its own timers. The RunSeconds calls of a test therefore add up, and a
// due moment is usually pinned by one check just before it and one just after. The last car test
// goes through CarShow::Create instead, which needs the resource and attribute rows registered
// first. The follow mover tests at the end share only the scene.
class CarShowTest : public PropsTest {
 protected:
  // Built as the garage builds it: nodes, then the component, the rows, Init.
  CarShow* MakeShowCar() {
    testcar::MakeTestRoad();
    // The robot option gives the car a second form to change into; it still starts as a car.
    return testcar::MakeTestCar<CarShow>(rows, {.position = {0, 0.6f, 0}, .robot = true});
  }
};

TEST_F(CarShowTest, InitMakesADisplayCarThatRestsOnItsWheels) {
  CarShow* car = MakeShowCar();
  ASSERT_TRUE(car->isInit());
  EXPECT_TRUE(car->isShowCase());
  EXPECT_FALSE(car->rigbody()->isKinematic());
  EXPECT_FALSE(car->drive());
  ASSERT_TRUE(car->weaponVirtualTarget());
  EXPECT_EQ(car->weaponVirtualTarget()->parent(), car->transform());
  // The offset is local, 10 ahead and 2 up, so the target moves and turns with the car.
  EXPECT_NEAR((car->weaponVirtualTarget()->localPosition() - engine::Vector3{0, 2, 10}).magnitude(), 0,
              1e-5f);
  ASSERT_TRUE(car->particleTraceNode());
  // With no parent, this node does not go away with the car's hierarchy; the car has to remove it
  // itself.
  EXPECT_EQ(car->particleTraceNode()->parent(), nullptr);
  // Long enough to drop and settle, yet well before the first form change at 4 s.
  RunSeconds(1.5f);
  const engine::Vector3 p = car->transform()->position();
  EXPECT_GT(p.y, 0.0f);  // on the road, not through it
  EXPECT_LT(std::abs(p.z), 0.5f);
}

// Changes fall due at 4, 12 and 20 s. The checks sit 0.1 s to either side, which leaves five
// frames of 0.02 s as slack.
TEST_F(CarShowTest, FormChangesFirstAfterFourSecondsThenEveryEightAlternating) {
  CarShow* car = MakeShowCar();
  RunSeconds(3.9f);
  EXPECT_FALSE(car->isRobot());
  RunSeconds(0.2f);  // 4.1 s
  EXPECT_TRUE(car->isRobot());
  RunSeconds(7.8f);  // 11.9 s
  EXPECT_TRUE(car->isRobot());
  RunSeconds(0.2f);  // 12.1 s
  EXPECT_FALSE(car->isRobot());
  RunSeconds(8);  // 20.1 s
  EXPECT_TRUE(car->isRobot());
  EXPECT_FLOAT_EQ(car->energy(), 0);  // no drain was started to take it back early
  // Ends at 27.9 s, just short of the change due at 28 s.
  RunSeconds(7.8f);
  EXPECT_TRUE(car->isRobot());
}

TEST_F(CarShowTest, DestroyingTheCarCancelsThePendingChangeAndTakesItsTrailSpace) {
  CarShow* car = MakeShowCar();
  RunSeconds(4.1f);  // mid morph: the fade's delayed calls are pending too
  // Both handles are taken while the car still exists; a handle reads false once its object is
  // destroyed.
  engine::Handle<engine::Transform> trace = car->particleTraceNode();
  engine::Handle<engine::GameObject> fade = game::CarTestAccess::bianshenFadeObj(*car);
  engine::Destroy(car->gameObject());
  // Reaches 13.1 s, past the change due at 12 s, so a timer that outlived the car would fire
  // within this wait.
  RunSeconds(9);
  EXPECT_FALSE(trace);
  EXPECT_FALSE(fade);
}

TEST_F(CarShowTest, WeaponsAttackTheVirtualTargetEveryTwoSeconds) {
  CarShow* car = MakeShowCar();
  game::WeaponLevelBean level;
  level.m_id = 500;
  level.m_scale = 1;
  level.m_attackDistance = 30;
  game::GameDataManager::Instance().WeaponLevelContainer.Add(level);
  game::WeaponBean w;
  w.m_id = 5;
  w.m_type = game::WeaponType::Melee;
  w.m_levelIds = {500};
  // Both cooldowns are longer than the whole test, so an attack at 2 s can only come from the
  // display car's own rhythm.
  w.m_carCd = 9;
  w.m_robotCd = 9;
  w.m_duration = 0.5f;
  w.m_attackAngle = 60;
  // The robot's copy: a car-mounted blade is always out and has no cycle to show.
  engine::GameObject* g = engine::GameObject::Create("weapon", car->transform());
  game::Weapon* weapon = game::Weapon::NewWeapon(g, car, true, w, 0, 0);
  ASSERT_NE(weapon, nullptr);
  weapon->holdTime = 0;
  RunSeconds(1.9f);
  EXPECT_FALSE(weapon->target);  // the table's 9 s cooldown does not count on a display car
  RunSeconds(0.2f);
  EXPECT_EQ(weapon->target.Get(), car->weaponVirtualTarget());
  RunSeconds(0.1f);
  EXPECT_TRUE(weapon->isUse);
  // Now at 2.8 s: the use began by 2.2 s at the latest, so its 0.5 s duration is over, and the
  // next attack is not due until 4 s.
  RunSeconds(0.6f);
  EXPECT_FALSE(weapon->isUse);
}

TEST_F(CarShowTest, CreateBuildsTheRowsResourceAtLevelOneUnderTheScreensNode) {
  testcar::MakeTestRoad();
  engine::Resources::RegisterTemplate("Entities/Car/Show", [](engine::Transform* parent) {
    engine::GameObject* go = testcar::MakeTestCarObject({.position = {0, 0.6f, 0}});
    go->transform()->SetParent(parent, false);
    // A yaw that Create has to clear; without it the rotation check below would pass for a car
    // that was never straightened.
    go->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
    return go;
  });
  game::GameDataManager& data = game::GameDataManager::Instance();
  rows.attribute.m_id = 71;
  rows.attribute.m_HP = 150;
  // Copied after the first row is filled in, then given its own id and hit points, so the two
  // levels differ in 150 against 300.
  game::CarAttributeBean second = rows.attribute;
  second.m_id = 72;
  second.m_HP = 300;
  data.CarAttributeContainer.Add(rows.attribute);
  data.CarAttributeContainer.Add(second);
  rows.cfg.m_prefabPath = "Entities/Car/Show";
  rows.cfg.m_attribute = {71, 72};
  engine::GameObject* screen = engine::GameObject::Create("carNode");
  screen->transform()->SetPosition({0, 0.6f, 0});

  CarShow* car = CarShow::Create(rows.cfg, screen->transform());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->transform()->parent(), screen->transform());
  EXPECT_EQ(car->name(), "Entities/Car/Show");
  EXPECT_TRUE(car->isInit());
  // Level one takes the first id in the list, 71, and so 150 hit points rather than 300.
  EXPECT_EQ(car->maxHP(), 150);
  EXPECT_LT(engine::Quaternion::Angle(car->transform()->localRotation(), engine::Quaternion::identity),
            0.01f);

  rows.cfg.m_prefabPath = "Entities/Car/Missing";
  // Capturing starts only here, so the errors counted come from the failed Create and not from the
  // successful one above.
  engine::LogCapture cap;
  EXPECT_EQ(CarShow::Create(rows.cfg, screen->transform()), nullptr);
  EXPECT_FALSE(cap.Errors().empty());
}

class FollowCarMoveTest : public PropsTest {};

TEST_F(FollowCarMoveTest, WaitsThenChasesAndRemovesItselfOnArrival) {
  auto* car = testcar::MakeTestCar(rows, {.position = {0, 1, 20}});
  engine::GameObject* g = engine::GameObject::Create("coin");
  engine::Handle<engine::GameObject> handle = g;
  auto* mover = g->AddComponent<game::FollowCarMove>();
  mover->Move(car, 0.5f, 2, true);
  RunSeconds(0.4f);
  // At 0.4 s the 0.5 s wait is still running, so the object has not left the origin.
  EXPECT_NEAR(g->transform()->position().magnitude(), 0, 1e-5f);
  RunSeconds(0.2f);
  // About 0.1 s of chase at 40 per second is roughly 4 units, well clear of the limit of 1.
  EXPECT_GT(g->transform()->position().z, 1.0f);
  RunSeconds(1);  // 21 units at 40 per second
  EXPECT_FALSE(handle);
}

TEST_F(FollowCarMoveTest, WithoutATargetOnlyRemovesItselfWhenAskedTo) {
  for (const bool endDestroy : {true, false}) {
    SCOPED_TRACE(endDestroy);
    engine::GameObject* g = engine::GameObject::Create("coin");
    engine::Handle<engine::GameObject> handle = g;
    g->AddComponent<game::FollowCarMove>()->Move(nullptr, 0, 0, endDestroy);
    // With no delay and no target there is nothing to wait for, so two frames are enough.
    Run(2);
    EXPECT_EQ(static_cast<bool>(handle), !endDestroy);
  }
}

}  // namespace
}  // namespace propstest
