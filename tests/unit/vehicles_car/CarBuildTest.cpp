// Building a car from its rows and resource, and the values derived from them.
#include "CarFixture.h"
#include "game/core/EventID.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "game/vehicles/VehicleComponents.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentFields.h"
#include "support/CarTestAccess.h"

namespace cartest {
namespace {

using game::Car;

// Levels count from 1 into m_attribute: 9 is clamped to the third row and 0 to the first, while -1
// asks for the top row. GetCarLevel returns the level actually used, not the one requested. For
// level 9 this gives 300 + 7 hit points and 30 + 5 rpm.
TEST_F(CarTest, SetAttributePicksTheLevelRowClampedAndTopForNegative) {
  auto& data = game::GameDataManager::Instance();
  for (int i = 1; i <= 3; ++i) {
    game::CarAttributeBean a;
    a.m_id = 500 + i;
    a.m_HP = 100 * i;
    a.m_maxRPM = 10.0f * i;
    data.CarAttributeContainer.Add(a);
  }
  game::CarRemouldBean r;
  r.m_id = 700;
  r.m_speed = 5;
  r.m_hp = 7;
  data.CarRemouldContainer.Add(r);
  game::CarBean cfg;
  cfg.m_id = 1;
  cfg.m_attribute = {501, 502, 503};
  cfg.m_gailiangIds = {700};

  struct Case {
    int level;
    int hp;
    int carLevel;
  };
  for (const Case c :
       {Case{1, 100, 1}, Case{3, 300, 3}, Case{9, 300, 9}, Case{0, 100, 0}, Case{-1, 300, 3}}) {
    engine::GameObject* go = engine::GameObject::Create("car");
    Car* car = go->AddComponent<Car>();
    // The config comes first because SetAttribute and SetGaiLiangAttribute look up their row ids
    // in it.
    car->SetCfg(&cfg);
    car->SetAttribute(c.level);
    car->SetGaiLiangAttribute(4);  // past the end: the last remould row
    EXPECT_EQ(game::CarTestAccess::_maxHP(*car), c.hp) << "level " << c.level;
    EXPECT_EQ(car->GetCarLevel(), c.carLevel) << "level " << c.level;
    EXPECT_EQ(car->maxHP(), c.hp + 7);
    EXPECT_FLOAT_EQ(car->maxRPM(), c.hp / 10.0f + 5);
  }
}

// Normal and accelerated values have separate bases but share the same weapon and remould bonuses.
TEST_F(CarTest, DerivedSpeedsAndTorquesAddBonusesButSettersStoreTheBase) {
  rows.useRemould = true;
  rows.remould.m_speed = 30;
  rows.remould.m_acceleration = 100;
  Car* car = testcar::MakeTestCar(rows);
  car->SetWeaponAddRpm(10);
  car->SetWeaponAddMotor(50);
  EXPECT_FLOAT_EQ(car->maxRPM(), 400 + 10 + 30);
  EXPECT_FLOAT_EQ(car->accelerateMaxRPM(), 800 + 10 + 30);
  EXPECT_FLOAT_EQ(car->maxMotorTorque(), 1500 + 50 + 100);
  EXPECT_FLOAT_EQ(car->accelerateMaxMotorTorque(), 3000 + 50 + 100);
  // The setter stores 100 as the base and the getter returns 100 + 10 + 30. Writing back a value
  // just read would therefore count the bonuses twice: 440 stored as the base would read as 480.
  car->SetMaxRPM(100);
  EXPECT_FLOAT_EQ(game::CarTestAccess::_maxRPM(*car), 100);
  EXPECT_FLOAT_EQ(car->maxRPM(), 140);
}

TEST_F(CarTest, InitFindsTheNamedNodesAndLeavesTheCarFrozen) {
  int inits = 0;
  engine::GameObject* go = testcar::MakeTestCarObject({});
  Car* car = go->AddComponent<Car>();
  car->SetCfg(&rows.cfg);
  car->SetAttributeRow(&rows.attribute);
  // The listener is added before Init because Init itself raises the event.
  car->onCarInit.Add([&] { ++inits; });
  car->Init();
  ASSERT_TRUE(car->isInit());
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(car->carTruck()->gameObject()->name(), "trunk");
  EXPECT_EQ(game::CarTestAccess::colliderBody(*car)->layer(), game::Layers::CarBody);
  EXPECT_EQ(game::CarTestAccess::boxCastSize(*car), engine::Vector3(1, 10, 2));  // half the probe box
  EXPECT_EQ(car->hp(), 100);
  // Init leaves the body kinematic and not driving, so physics cannot move the car before Play.
  EXPECT_TRUE(car->rigbody()->isKinematic());
  EXPECT_FALSE(car->drive());
  EXPECT_FALSE(game::CarTestAccess::isPlaying(*car));
  EXPECT_NE(car->wheels(), nullptr);
  // Body parts only collide once they fly apart.
  for (engine::Transform* part : car->carTruck()->Find("carBody")->children())
    EXPECT_FALSE(part->gameObject()->GetComponent<engine::Collider>()->enabled());
}

// Init must fail softly for any of the four nodes: it names the full path in the log and leaves
// isInit false. Play and SetTargetX are still called afterwards, as they must do no harm on such a
// car.
TEST_F(CarTest, ACarResourceWithoutARequiredNodeIsLoggedAndNeverDrives) {
  for (const char* node : {"trunk", "headerCheckPos", "trunk/carBody", "trunk/boxCastSize"}) {
    engine::GameObject* go = testcar::MakeTestCarObject({});
    // The node is removed at once, since a delayed Destroy would leave it in place for Init to
    // find.
    engine::DestroyImmediate(go->transform()->Find(node)->gameObject());
    Car* car = go->AddComponent<Car>();
    car->SetCfg(&rows.cfg);
    car->SetAttributeRow(&rows.attribute);
    // A new capture for each node keeps an earlier message from satisfying the check.
    engine::LogCapture log;
    car->Init();
    EXPECT_TRUE(log.Contains(std::string("has no node \"") + node + "\"")) << node;
    EXPECT_FALSE(car->isInit());
    car->Play();
    car->SetTargetX(4);
    Run(5);  // no crash, no steering
    EXPECT_FLOAT_EQ(car->velocity().x, 0) << node;
    engine::DestroyImmediate(go);
  }
}

TEST_F(CarTest, RankAndEnergyRaiseHostEventsAndEnergyIsClamped) {
  auto* host = testcar::MakeTestCar<game::CarHost>(rows);
  // Counting starts after the car is built, so events raised while building it are left out.
  EventCounter events({game::EventID::HostRankChange, game::EventID::HostEnergyChange});
  int rankCalls = 0;
  host->onRank.Add([&] { ++rankCalls; });
  host->SetRank(1);  // unchanged: callback, no event
  host->SetRank(2);
  EXPECT_EQ(rankCalls, 2);
  EXPECT_EQ(events.Count(game::EventID::HostRankChange), 1);
  // The energy is raised to 0, and the call still sends its event, which makes two events for two
  // calls.
  host->SetEnergy(-5);
  EXPECT_FLOAT_EQ(host->energy(), 0);
  host->SetEnergy(50);
  EXPECT_FLOAT_EQ(host->energy(), 50);
  EXPECT_EQ(events.Count(game::EventID::HostEnergyChange), 2);
}

// Content creates components by type name, so registration has to come before AddComponent. The
// field is looked up under each of the three car types, because a derived type must offer it under
// its own name too.
TEST_F(CarTest, VehicleComponentsAreMadeByNameWithTheirContentFields) {
  game::RegisterVehicleComponents();
  game::RegisterVehicleComponents();  // a second call changes nothing
  engine::GameObject* go = engine::GameObject::Create("car");
  for (const char* type : {"Car", "CarHost", "CarAI", "AnimatorIKHolder"})
    EXPECT_NE(go->AddComponent(type), nullptr) << type;
  EXPECT_TRUE(go->GetComponent<game::CarHost>()->isHost());
  for (const char* type : {"Car", "CarHost", "CarAI"})
    EXPECT_NE(engine::ComponentFields::Find(type, "enableEffectZone"), nullptr) << type;
}

}  // namespace
}  // namespace cartest
