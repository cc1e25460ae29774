// Hit points with their bonuses, the damage smoke and the death of a car.
#include <functional>

#include "CarFixture.h"
#include "game/core/EventID.h"
#include "game/level/LevelRuntime.h"
#include "game/vehicles/CarHost.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"

namespace cartest {
namespace {

using game::Car;

// Adds a level runtime, which the damage code reads for the end of the level and in which a death
// leaves its reason and its debris.
class CarDamageTest : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    runtime = engine::GameObject::Create("LevelRoot")->AddComponent<game::LevelRuntime>();
  }
  // Play is needed because SubHP does nothing on a car that is not driving. With `robot` false the
  // car dies as a wreck; a robot car dies as a rag doll only if it has transformed first.
  template <class C = Car>
  C* DrivingCar(bool robot = true) {
    C* car = testcar::MakeTestCar<C>(rows, {.robot = robot});
    car->Play();
    return car;
  }
  // The effect object may not exist before the first heavy damage, so it is checked before its
  // state and its particles are read.
  static bool SmokeShown(const Car& car) {
    return game::CarTestAccess::hurtEffectObj(car) && game::CarTestAccess::hurtEffectObj(car)->activeSelf() &&
           game::CarTestAccess::hurtEffectPartics(car).size() == 1 &&
           game::CarTestAccess::hurtEffectPartics(car)[0]->isPlaying();
  }
  game::LevelRuntime* runtime = nullptr;
};

// The smoke limit includes the bonus and the exact value: a quarter of 120 is 30, so 31 shows
// nothing and 30 does. Judged against the base of 100, the smoke would come only at 25.
TEST_F(CarDamageTest, DefenseBonusCountsInBothValuesAndTheSmokeComesAtAQuarter) {
  Car* car = DrivingCar();
  car->AddMaxHP(20);
  EXPECT_EQ(car->hp(), 120);
  EXPECT_EQ(car->maxHP(), 120);
  int hurt = 0;
  car->onGetHurt.Add([&](int value) { hurt += value; });
  car->SubHP(30);
  EXPECT_EQ(car->hp(), 90);
  EXPECT_EQ(game::CarTestAccess::_hp(*car), 70);  // the base takes the damage, the bonus stays
  EXPECT_FALSE(SmokeShown(*car));
  car->SubHP(59);  // 31 left: above a quarter of 120
  EXPECT_FALSE(SmokeShown(*car));
  car->SubHP(1);  // exactly 30
  EXPECT_TRUE(SmokeShown(*car));
  EXPECT_EQ(game::CarTestAccess::hurtEffectObj(*car)->transform()->parent(),
            game::CarTestAccess::carHurtEftNode(*car).Get());
  EXPECT_EQ(hurt, 90);
  EXPECT_FALSE(car->IsDead());
}

TEST_F(CarDamageTest, RemouldBonusAndAttributeDamageBases) {
  rows.useRemould = true;
  rows.remould.m_hp = 10;
  rows.remould.m_knockDamage = 4;
  rows.remould.m_romoteDamage = 6;
  rows.attribute.m_KnockDamage = 20;
  rows.attribute.m_romoteDamage = 30;
  Car* car = DrivingCar(false);
  EXPECT_EQ(car->hp(), 110);
  EXPECT_EQ(car->maxHP(), 110);
  // Unlike SetMaxRPM, the hit point setters take the full value and subtract the bonus before
  // storing it: 50 - 10 = 40 and 200 - 10 = 190. What is set is what hp() and maxHP() return.
  car->SetHp(50);
  EXPECT_EQ(game::CarTestAccess::_hp(*car), 40);
  car->SetMaxHP(200);
  EXPECT_EQ(game::CarTestAccess::_maxHP(*car), 190);
  EXPECT_FLOAT_EQ(car->meleeHurtBaseValue(), 24);
  EXPECT_FLOAT_EQ(car->longRangeHurtBaseValue(), 36);
}

// Two separate gates stop damage: the car must be driving and the level must not have ended.
// Clearing isEnd lets the same hit through, so the ignored hits are dropped and not saved up: 100
// - 40 = 60.
TEST_F(CarDamageTest, DamageIsIgnoredBeforeTheStartAndAfterTheEnd) {
  Car* car = testcar::MakeTestCar(rows);
  car->SubHP(40);  // not driving yet
  EXPECT_EQ(car->hp(), 100);
  car->Play();
  runtime->isEnd = true;
  car->SubHP(40);
  EXPECT_EQ(car->hp(), 100);
  runtime->isEnd = false;
  car->SubHP(40);
  EXPECT_EQ(car->hp(), 60);
}

TEST_F(CarDamageTest, DamageEqualToTheRemainingHitPointsKillsOnce) {
  auto* host = DrivingCar<game::CarHost>(false);
  // A handle turns false when its object is destroyed, which a raw pointer cannot show.
  engine::Handle<Car> handle = host;
  EventCounter events({game::EventID::HostDead, game::EventID::HostDeadBefore, game::EventID::HostHPChange});
  int deaths = 0;
  host->onCarDead.Add([&] { ++deaths; });
  host->SubHP(100);
  EXPECT_TRUE(host->IsDead());
  EXPECT_EQ(host->hp(), 0);
  // A car dies only once, so this call must not raise the events again or replace the stored
  // reason, 1 for a death by damage, with 2.
  host->Death(2);  // ignored
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(events.Count(game::EventID::HostDeadBefore), 1);
  ASSERT_EQ(events.Count(game::EventID::HostDead), 1);
  EXPECT_EQ(runtime->statistics.hostDeadReason, 1);
  // The camera follows the main body of the wreck.
  for (const auto& [id, payload] : events.events) {
    if (id != game::EventID::HostDead) continue;
    // The pointer form of any_cast gives null when the payload has another type, so a wrong type
    // fails the assertion instead of throwing.
    const auto* focus = std::any_cast<engine::Handle<engine::Transform>>(&payload);
    ASSERT_TRUE(focus && *focus);
    EXPECT_EQ((*focus)->gameObject()->name(), "mainBody");
  }
  // The car object is removed only when the engine runs on, so `host` can still be read above this
  // line but not after it.
  Run(1);
  EXPECT_FALSE(handle);  // the car object is gone
}

// The parts leave the car for deadModelRoot, because the car object itself is about to be
// destroyed. There they get a rigid body, the Dead layer and the collision that was off while they
// were attached.
TEST_F(CarDamageTest, AWreckFliesApartUnderTheDeadModelRoot) {
  Car* ai = DrivingCar(false);
  EventCounter events({game::EventID::HostDead, game::EventID::HostDeadBefore});
  ai->rigbody()->SetVelocity({0, 0, 10});
  ai->Death(2);
  EXPECT_EQ(events.Count(game::EventID::HostDeadBefore), 1);  // every car
  EXPECT_EQ(events.Count(game::EventID::HostDead), 0);        // only the host
  engine::Transform* root = runtime->deadModelRoot.Get();
  ASSERT_EQ(root->childCount(), 2);  // mainBody and door
  for (engine::Transform* part : root->children()) {
    auto* rb = part->gameObject()->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(rb) << part->gameObject()->name();
    EXPECT_FLOAT_EQ(rb->mass(), 40);
    EXPECT_EQ(part->gameObject()->layer(), game::Layers::NameToLayer("Dead"));
    EXPECT_TRUE(part->gameObject()->GetComponent<engine::Collider>()->enabled());
    // A part keeps the car's speed of 10 and gets at least 2 more forward. This is read before the
    // simulation runs on and slows the parts down.
    EXPECT_GE(rb->velocity().z, 10 + 2 - 0.01f);
  }
  RunSeconds(10.5f);  // a computer car's debris goes after 10 s
  EXPECT_EQ(root->childCount(), 0);
}

TEST_F(CarDamageTest, ARobotDiesAsARagDollAndTheHostCameraFollowsItsFirstBone) {
  auto* host = DrivingCar<game::CarHost>();
  // The car has to be in robot form before it dies, otherwise it would break up as a wreck.
  host->TransformToRobotDirect();
  engine::Transform* robot = host->robotTruck();
  auto* bone = robot->Find("Bip001")->gameObject()->GetComponent<engine::Rigidbody>();
  EXPECT_TRUE(bone->isKinematic());  // rag doll off while alive
  EXPECT_FALSE(bone->detectCollisions());
  EventCounter events({game::EventID::HostDead});
  host->rigbody()->SetVelocity({1, 0, 10});
  host->Death(2);
  // The robot moves to the dead model root, which is why it is still active after the car is
  // destroyed. Its own collider and animator are switched off, so that the bones can move under
  // physics.
  EXPECT_EQ(robot->parent(), runtime->deadModelRoot.Get());
  EXPECT_FALSE(game::CarTestAccess::robotCollider(*host)->enabled());
  EXPECT_FALSE(host->robotAnimator()->enabled());
  EXPECT_FALSE(bone->isKinematic());
  EXPECT_TRUE(bone->detectCollisions());
  EXPECT_TRUE(bone->gameObject()->GetComponent<engine::Collider>()->enabled());
  // The bone gets an upward kick of at least 2, while its forward speed stays the car's 10.
  EXPECT_GE(bone->velocity().y, 2 - 0.01f);
  EXPECT_NEAR(bone->velocity().z, 10, 0.01f);
  EXPECT_EQ(runtime->statistics.hostDeadReason, 2);
  ASSERT_EQ(events.events.size(), 1u);
  const auto* focus = std::any_cast<engine::Handle<engine::Transform>>(&events.events[0].second);
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->Get(), bone->transform());
  Run(5);  // the rag doll lives on without its car
  EXPECT_TRUE(robot->gameObject()->activeInHierarchy());
}

// The count follows the changes of the value, not the calls: a killing blow gives two events, a
// direct Death one and a refused hit none. A car that is not the host raises none, even when it
// dies.
TEST_F(CarDamageTest, EachHitPointChangeOfTheHostRaisesOneEvent) {
  struct Case {
    const char* name;
    bool host;
    // Taking the base type lets the same action run on a host and on a computer car.
    std::function<void(Car&)> act;
    int events;
  };
  const Case cases[] = {
      {"a defense bonus", true, [](Car& c) { c.AddMaxHP(20); }, 1},
      {"a hit it survives", true, [](Car& c) { c.SubHP(30); }, 1},
      {"two hits", true, [](Car& c) { c.SubHP(30), c.SubHP(30); }, 2},
      {"a killing blow: the hit, then the zero of the death", true, [](Car& c) { c.SubHP(100); }, 2},
      {"an obstacle kill", true, [](Car& c) { c.Death(2); }, 1},
      {"a hit before the start", true, [](Car& c) { c.SetDrive(false), c.SubHP(30); }, 0},
      {"a computer car's hit and death", false, [](Car& c) { c.SubHP(30), c.SubHP(100); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Car* car = c.host ? DrivingCar<game::CarHost>(false) : DrivingCar(false);
    // Created after the car is built and driving, so that only the events of the action are
    // counted.
    EventCounter events({game::EventID::HostHPChange});
    c.act(*car);
    EXPECT_EQ(events.Count(game::EventID::HostHPChange), c.events);
    // A dead car removes itself, so only a survivor is destroyed here. Running one step then
    // clears it away before the next case.
    if (!car->IsDead()) engine::Destroy(car->gameObject());
    Run(1);
  }
}

}  // namespace
}  // namespace cartest
