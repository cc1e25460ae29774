// The cars of a race: registration, running order, start positions, target search, the host's
// figures, stopping, and the wrecks' parent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "LevelFixture.h"
#include "game/archive/Archive.h"
#include "game/data/TableWriter.h"
#include "platform/core/Log.h"
#include "support/CarTestAccess.h"

namespace leveltest {
namespace {

using game::LevelRuntime;
using game::LevelSceneConfig;

// Two 50-unit blocks cover z 0 to 100 and hold no props, so a test adds only the props it needs.
LevelSceneConfig SmallLayout() {
  LevelSceneConfig layout;
  layout.mapBlocks = Blocks(2, 50);
  return layout;
}

// A rank is one plus the number of ranked cars with a greater z. At 10, the host and its equal
// share rank 1, because a tie does not count as ahead. The car at 5 has both in front and gets 3.
// The extra car at 20 pushes nobody down, yet it has a rank of its own and is part of the total of
// 4.
TEST_F(LevelTest, RunningOrderCountsOnlyRankedCarsStrictlyAhead) {
  LevelRuntime* rt = MakeLevel(SmallLayout());
  game::CarHost* host = AddCar<game::CarHost>(rt, 10);
  game::CarAI* level = AddCar<game::CarAI>(rt, 10);  // same z as the host
  game::CarAI* extra = AddCar<game::CarAI>(rt, 20);  // an extra car ahead
  extra->SetJoinRank(false);
  game::CarAI* behind = AddCar<game::CarAI>(rt, 5);
  int notified = 0;
  host->onRank += [&] { ++notified; };

  Run();
  EXPECT_EQ(host->rank(), 1);
  EXPECT_EQ(level->rank(), 1);
  EXPECT_EQ(extra->rank(), 1);
  EXPECT_EQ(behind->rank(), 3);
  EXPECT_EQ(rt->statistics.hostRank, 1);
  EXPECT_EQ(rt->statistics.totalCarCount, 4);
  EXPECT_EQ(notified, 1);  // the setter runs every frame

  // Now 30 and 15 are both ahead of the host's 10, which gives rank 3. Destroy takes effect only
  // at the end of the frame, so the car at 15 drops out of the count one frame later and the host
  // moves up to 2.
  MoveTo(behind, 30);
  MoveTo(level, 15);
  engine::Destroy(level->gameObject());
  Run();  // the running order still counts the car that is going
  EXPECT_EQ(host->rank(), 3);
  Run();
  EXPECT_EQ(host->rank(), 2);
  EXPECT_EQ(rt->statistics.hostRank, 2);
  EXPECT_EQ(rt->statistics.totalCarCount, 4);  // fixed at the first count

  rt->GameEnd();
  // At z 100 the host would lead, so a rank still at 2 shows that the order is no longer updated.
  MoveTo(host, 100);
  Run();
  EXPECT_EQ(rt->statistics.hostRank, 2);  // no order after the end
}

// The kill count follows the removal of listed computer cars only. Losing the host empties both of
// its handles but leaves the count at 1.
TEST_F(LevelTest, AddAndRemoveKeepHostAndKillCount) {
  LevelRuntime* rt = MakeLevel(SmallLayout());
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  EXPECT_EQ(rt->host.Get(), host);
  EXPECT_EQ(rt->hostTrans.Get(), host->transform());
  game::CarAI* a = AddCar<game::CarAI>(rt, 5);
  AddCar<game::CarAI>(rt, 6);
  rt->AddCar(a);  // a second registration is ignored
  EXPECT_EQ(rt->cars.size(), 3u);

  // The capture has to exist before AddCar is called, or the message would be missed.
  engine::LogCapture cap;
  engine::GameObject* odd = engine::GameObject::Create("odd", rt->transform());
  rt->AddCar(odd->AddComponent<game::Car>());
  EXPECT_TRUE(cap.Contains("neither a computer car nor the host"));
  EXPECT_EQ(rt->cars.size(), 3u);

  engine::Destroy(a->gameObject());
  Run();
  EXPECT_EQ(rt->statistics.killAICount, 1);
  EXPECT_EQ(rt->cars.size(), 2u);
  engine::Destroy(host->gameObject());
  Run();
  EXPECT_FALSE(rt->host);
  EXPECT_FALSE(rt->hostTrans);
  EXPECT_EQ(rt->statistics.killAICount, 1);
  engine::Destroy(odd);  // never listed: not counted
  Run();
  EXPECT_EQ(rt->statistics.killAICount, 1);
}

TEST_F(LevelTest, StartPositionsComeFromTheLayoutThenFromTheGrid) {
  LevelSceneConfig layout = SmallLayout();
  // Prop takes z before x, so the first entry stands at x 4, z 12. Start points are handed out in
  // layout order.
  layout.mapProps = {Prop("T/Start", 12, 4), Prop("T/Start", 16, -4)};
  LevelRuntime* rt = MakeLevel(layout);
  EXPECT_EQ(rt->GetAIPos(0), engine::Vector3(4, 0, 12));
  EXPECT_EQ(rt->GetAIPos(1), engine::Vector3(-4, 0, 16));
  std::set<float> xs;
  // Past the two start points the index still counts from the first car, so car 2 stands at z 4 +
  // 4 * 2 = 12 and not back at 4. For x, the test checks only that the three lanes all occur and
  // no others do, not their order.
  for (int i = 2; i < 40; ++i) {
    const engine::Vector3 p = rt->GetAIPos(i);
    EXPECT_FLOAT_EQ(p.z, 4 + 4.0f * static_cast<float>(i));
    EXPECT_EQ(p.y, 0);
    xs.insert(p.x);
  }
  EXPECT_EQ(xs, (std::set<float>{-4, 0, 4}));
}

// The angle argument is the full width of the cone. A car 45 degrees off is outside 60 (30 to each
// side) but inside 91 (45.5 to each side), where at about 4.2 units it beats the one at 30. The
// dead car at 5 would win the first search if it were not skipped.
TEST_F(LevelTest, TheNearestLivingComputerCarInTheConeIsTheTarget) {
  LevelRuntime* rt = MakeLevel(SmallLayout());
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  game::CarAI* far = AddCar<game::CarAI>(rt, 30);
  game::CarAI* nearDead = AddCar<game::CarAI>(rt, 5);
  game::CarTestAccess::dead(*nearDead) = true;
  game::CarAI* wide = AddCar<game::CarAI>(rt, 3, 3);  // 45 degrees off
  AddCar<game::CarAI>(rt, -5);                        // behind
  const engine::Vector3 at = host->transform()->position();

  EXPECT_EQ(rt->GetFrontNearAiCar(at, 50, 60), far);
  EXPECT_EQ(rt->GetFrontNearAiCar(at, 50, 91), wide);
  EXPECT_EQ(rt->GetFrontNearAiCar(at, 20, 60), nullptr);  // far is beyond reach
  // Equal distances: the later car wins.
  game::CarAI* twin = AddCar<game::CarAI>(rt, 30);
  EXPECT_EQ(rt->GetFrontNearAiCar(at, 50, 60), twin);
  // From z -1 even the host is 1 unit away, so a reach of 0.5 finds nothing although the cone is a
  // full circle.
  EXPECT_EQ(rt->GetFrontNearAiCar(host->transform()->position() + engine::Vector3(0, 0, -1), 0.5f, 360),
            nullptr);
}

// The two kinds of car stop differently: the computer car loses its drive at once, while the host
// gets a delayed stop that remembers the z where it began, here 33.
TEST_F(LevelTest, StoppingBeforeTheEndCutsTheComputerCarsMotors) {
  LevelRuntime* rt = MakeLevel(SmallLayout());
  game::CarHost* host = AddCar<game::CarHost>(rt, 33);
  game::CarAI* ai = AddCar<game::CarAI>(rt, 40);
  rt->Play();
  EXPECT_TRUE(rt->isPlaying);
  EXPECT_TRUE(host->drive());
  EXPECT_TRUE(ai->drive());
  rt->StopDrive();
  EXPECT_FALSE(rt->isPlaying);
  EXPECT_FALSE(ai->drive());
  EXPECT_FALSE(game::CarTestAccess::isDelayStop(*ai));
  EXPECT_TRUE(game::CarTestAccess::isDelayStop(*host));
  EXPECT_FLOAT_EQ(game::CarTestAccess::delayStopDistance(*host), 41);
  EXPECT_FLOAT_EQ(game::CarTestAccess::delayStopStartZ(*host), 33);
}

TEST_F(LevelTest, ClearDeadModelReplacesTheWreckParent) {
  LevelRuntime* rt = MakeLevel(SmallLayout());
  // Handles turn empty when their object is destroyed, so the old wreck and its parent can still
  // be tested after the frame, where raw pointers would dangle.
  engine::Handle<engine::GameObject> wreck = engine::GameObject::Create("wreck", rt->deadModelRoot.Get());
  engine::Handle<engine::Transform> old = rt->deadModelRoot;
  rt->ClearDeadModel();
  Run();
  EXPECT_FALSE(wreck);
  EXPECT_FALSE(old);
  ASSERT_TRUE(rt->deadModelRoot);
  EXPECT_EQ(rt->deadModelRoot->name(), "_deadModelRoot");
  EXPECT_EQ(rt->deadModelRoot->parent(), rt->transform());
  EXPECT_EQ(rt->deadModelRoot->childCount(), 0);
}

TEST_F(LevelTest, CurvedPositionsBendAheadAndShiftBehind) {
  LevelRuntime* rt = MakeLevel(SmallLayout());
  // With the camera at 0, a point's z is also its distance ahead.
  rt->curCurveValue = {0.1f, -2, 0.2f};  // no camera: camera z reads 0
  // 50 ahead: a = 0.5, theta = 0.2.
  const engine::Vector3 p = rt->ConvertToCurvePos({1, 2, 50});
  // The point is first turned by theta in the xy plane and then shifted by a squared, 0.25. The
  // shift is 0.25 * 0.1 * 32 = 0.8 in x and 0.25 * -2 = -0.5 in y, which gives about (1.383,
  // 1.659).
  EXPECT_NEAR(p.x, std::cos(0.2f) - std::sin(0.2f) * 2 + 0.25f * 0.1f * 32, 1e-5);
  EXPECT_NEAR(p.y, std::sin(0.2f) + std::cos(0.2f) * 2 + 0.25f * -2, 1e-5);
  EXPECT_FLOAT_EQ(p.z, 50);
  // 50 behind: no rotation, the same squared offset.
  const engine::Vector3 q = rt->ConvertToCurvePos({1, 2, -50});
  EXPECT_NEAR(q.x, 1 + 0.8f, 1e-5);
  EXPECT_NEAR(q.y, 2 - 0.5f, 1e-5);
}

// Car 5 at archive level 1 (attribute row 102), weapon 11 upgraded once; the power sum ends in .9 and
// is truncated.
TEST_F(LevelTest, HostDataFillsLevelsAndThePowerFigure) {
  game::TableImageBuilder tables;
  game::CarBean car;
  car.m_id = 5;
  car.m_attribute = {101, 102};
  // Weapon 99 gets no row in the tables. It still shows level 1 in the statistics but adds nothing
  // to the power.
  car.m_weaponIds = {11, 12, 13, 99};
  tables.Add(car);
  auto attribute = [](int id, float rpm, float torque, int hp, int knock, int remote) {
    game::CarAttributeBean a;
    a.m_id = id;
    a.m_maxRPM = rpm;
    a.m_maxMotorTorque = torque;
    a.m_HP = hp;
    a.m_KnockDamage = knock;
    a.m_romoteDamage = remote;
    return a;
  };
  tables.Add(attribute(101, 1, 1, 1, 1, 1));
  // Row 102 gives 1500 / 10 + 330 / 30 + 200 + 10 * 5 + 3 * 20 = 471. Row 101 is all ones, so
  // picking the wrong row would change the sum visibly.
  tables.Add(attribute(102, 1500, 330, 200, 10, 3));  // 150 + 11 + 200 + 50 + 60
  auto weapon = [](int id, game::WeaponType type, std::vector<int> levels) {
    game::WeaponBean w;
    w.m_id = id;
    w.m_type = type;
    w.m_levelIds = std::move(levels);
    return w;
  };
  tables.Add(weapon(11, game::WeaponType::Ranged, {201, 202}));
  tables.Add(weapon(12, game::WeaponType::Melee, {203}));
  tables.Add(weapon(13, game::WeaponType::AddPower, {204}));
  auto level = [](int id, float value) {
    game::WeaponLevelBean l;
    l.m_id = id;
    l.m_effectValue = value;
    return l;
  };
  // The upgrade moves weapon 11 on to row 202. The 1000 here would swamp the sum if the first
  // level were still used.
  tables.Add(level(201, 1000));
  tables.Add(level(202, 2.5f));  // 50
  tables.Add(level(203, 1.9f));  // 9.5
  tables.Add(level(204, 12));    // 0.4
  // The rows must be loaded before GetBean(5) looks up the car below.
  tables.LoadInto(game::GameDataManager::Instance());
  game::Archive::AddCarLevel(5);
  game::Archive::SetPlayerWeaponUpgrade(5, 11);

  LevelRuntime* rt = MakeLevel(SmallLayout());
  game::CarHost* host = AddCar<game::CarHost>(rt, 0);
  host->SetCfg(game::GameDataManager::Instance().CarContainer.GetBean(5));
  // This level differs from the archive's 1 on purpose: hostLevel reports the 3 set here, while
  // the power still uses row 102.
  host->SetAttribute(3);
  rt->UpdateHostCarData();
  EXPECT_EQ(rt->statistics.hostId, 5);
  EXPECT_EQ(rt->statistics.hostLevel, 3);
  // Upgraded weapon 11 is at level 2, the other three at 1, and the unused slots of the ten stay
  // 0.
  EXPECT_THAT(rt->statistics.hostWeaponLevels, ::testing::ElementsAre(2, 1, 1, 1, 0, 0, 0, 0, 0, 0));
  // The weapons add 50 + 9.5 + 0.4 = 59.9 to the 471, and 530.9 is cut to 530. Rounding would give
  // 531.
  EXPECT_EQ(rt->statistics.carPower, 530);
}

}  // namespace
}  // namespace leveltest
