// Loading a level: the camera parameters of the row, computer-car levels against the player's
// progress, the extra computer cars, the acceleration effect and the try-out offer.
#include <gtest/gtest.h>

#include "BattleSession.h"
#include "game/archive/Archive.h"
#include "game/battle/FollowCamera.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/screens/meta/MainWindow.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarRankBar.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "support/CarTestAccess.h"

namespace battletest {
namespace {

class LevelLoadTest : public BattleSession {};

// The loaded level is checked in its waiting state, before any touch: the camera has its target
// but does not follow yet, and the scene is still paused.
TEST_F(LevelLoadTest, ALoadedLevelHasItsCarsItsNameAndTheShowcaseCamera) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(runtime());
  EXPECT_EQ(runtime()->gameObject()->name(), "level_" + std::to_string(scene->levelCfg->id()));
  ASSERT_TRUE(host());
  EXPECT_EQ(host()->id(), game::Archive::GetCurSelectCarId());
  EXPECT_EQ(runtime()->host.Get(), host());
  // The player's car is in the same list as the computer cars, so a row with four computer cars
  // must give five entries.
  EXPECT_EQ(runtime()->cars.size(), 1 + scene->levelCfg->aiCars().size());
  ASSERT_TRUE(scene->cameraFollowObj);
  EXPECT_EQ(scene->cameraFollowObj->target.Get(), host());
  EXPECT_FALSE(scene->cameraFollowObj->startFollow);
  EXPECT_TRUE(scene->pause);

  // Loading again replaces the whole level.
  const engine::Handle<game::LevelRuntime> first = game::LevelRuntime::Instance;
  // The capture has to exist before the reload, or errors logged during it would be missed.
  engine::LogCapture cap;
  scene->LoadLevel();
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
  // The handle taken before the reload must now read as empty, which shows that the old runtime
  // was destroyed and not reused. The next assertion finds its successor.
  EXPECT_FALSE(first);
  ASSERT_TRUE(runtime());
  EXPECT_EQ(runtime()->cars.size(), 1 + scene->levelCfg->aiCars().size());
}

// A level whose layout cannot be built is skipped with a line; the player gets the next level, and
// a game in which no level can be built stops trying instead of hanging.
TEST_F(LevelLoadTest, ALevelThatCannotBeBuiltIsSkipped) {
  ASSERT_TRUE(StartGame());
  const int broken = scene->levelCfg->id();
  const int index = game::Archive::GetLevelIndex();
  // The row is changed after the first load, so the level already on screen is unaffected; only
  // the next LoadLevel reads the bad path.
  Level(broken).m_configPath = "project/layers";  // a text, but no layout
  engine::LogCapture cap;
  scene->LoadLevel();
  // Exactly one line also shows that the same row is not tried a second time.
  EXPECT_EQ(cap.Count("level " + std::to_string(broken) + ": the layout places no block; skipping it"), 1);
  ASSERT_NE(scene->levelCfg, nullptr);
  EXPECT_NE(scene->levelCfg->id(), broken);
  // The skip moves the stored progress on by one, so the broken level does not come back at the
  // next load.
  EXPECT_EQ(game::Archive::GetLevelIndex(), index + 1);
  ASSERT_TRUE(runtime());
  EXPECT_TRUE(runtime()->WhyNotRaceable().empty());
  EXPECT_TRUE(host());

  // With every row broken there is no level left to fall back on, so LoadLevel has to end its
  // search by itself.
  for (auto& level : game::GameDataManager::Instance().LevelContainer.list)
    level.m_configPath = "project/layers";
  cap.Clear();
  scene->LoadLevel();
  EXPECT_EQ(cap.Count("no level of the game can be raced"), 1);
  EXPECT_FALSE(runtime());
}

TEST_F(LevelLoadTest, AZeroOrNearZeroCameraOffsetKeepsTheRigsOwn) {
  ASSERT_TRUE(StartGame());
  // The reference is read before the loop changes the row, because each case below overwrites the
  // row's offset.
  const engine::Vector3 own = scene->cameraFollowObj->posOffset;  // the rig's placement in the level root
  struct Case {
    game::Vec3 offset;
    bool kept;
  };
  // The cases close in on the cut-off. The offset (0.00009, -0.00009, 0) is about 0.000127 long
  // and still counts as zero, while 0.0002 on a single axis is already used as given.
  for (const Case& c :
       {Case{{0, 0, 0}, true}, Case{{0, 0.00005f, 0}, true}, Case{{0.00009f, -0.00009f, 0}, true},
        Case{{0, 7, -11}, false}, Case{{0, 0.0002f, 0}, false}}) {
    SCOPED_TRACE(testing::Message() << c.offset.y);
    Level(scene->levelCfg->id()).m_offsetPos = c.offset;
    scene->LoadLevel();
    const engine::Vector3 got = scene->cameraFollowObj->posOffset;
    const engine::Vector3 want = c.kept ? own : engine::Vector3(c.offset.x, c.offset.y, c.offset.z);
    EXPECT_NEAR((got - want).magnitude(), 0, 1e-6f);
  }
}

// The expected values fit one rule: when passed is greater than the threshold, the level is passed
// - threshold + 1, otherwise the row's own level. So 11 passed against 10 gives 2, while 10
// against 10 is not past it and keeps the row's 3.
TEST_F(LevelLoadTest, ComputerCarLevelsFollowThePlayerOnlyPastTheTuningValue) {
  struct Case {
    int row, passed, threshold, level;
  };
  for (const Case& c : {Case{3, 20, 10, 11}, Case{3, 10, 10, 3}, Case{3, 11, 10, 2}, Case{5, 0, 15, 5},
                        Case{2, 16, 15, 2}, Case{7, 40, 15, 26}, Case{4, 0, -3, 4}}) {
    EXPECT_EQ(game::MainScene::AICarLevel(c.row, c.passed, c.threshold), c.level)
        << c.row << " " << c.passed << " " << c.threshold;
  }

  // The built cars take the rule: 20 passed with the tuning value at 10 gives every car level 11.
  engine::PreferenceStore::Instance().SetInt("TotalPassLevelCount", 20);
  ASSERT_TRUE(StartGame());
  // The tuning value changes only after the game has started, so the level is loaded again to
  // build cars that use it.
  Tuning(15).m_intValue = 10;
  scene->LoadLevel();
  int computerCars = 0;
  // The list also holds the player's car, which the cast filters out.
  for (const auto& handle : runtime()->cars) {
    auto* car = dynamic_cast<game::CarAI*>(handle.Get());
    if (!car) continue;
    ++computerCars;
    // 20 - 10 + 1 = 11, whatever level the row itself names.
    EXPECT_EQ(game::CarTestAccess::initLevel(*car), 11);
    EXPECT_TRUE(car->joinRank());
    EXPECT_TRUE(car->GetComponentInChildren<game::CarRankBar>(true));
  }
  // Without this count the test would pass on a level that has no computer car at all.
  EXPECT_GT(computerCars, 0);
}

// CheckNeedGenOtherAiCar is called by hand here, so each condition can be tried without waiting
// for the timer. Its result says whether to go on repeating, not whether a car was added: it stays
// true for refused spawns and turns false once the row's number is reached.
TEST_F(LevelLoadTest, ExtraCarsDropInBehindALeadingHostWithinTheMileageWindow) {
  ASSERT_TRUE(StartGame());
  ASSERT_EQ(scene->levelCfg->type(), game::LevelType::Normal);
  Level(scene->levelCfg->id()).m_otherAINum = 2;
  Tuning(12).m_floatValue = 0.1f;
  scene->LoadLevel();
  ASSERT_TRUE(scene->otherAiCarHolder);
  EXPECT_EQ(engine::Tweens::CountOf(scene->otherAiCarHolder), 1);  // the repeating check

  game::LevelStatistics& stats = runtime()->statistics;
  const size_t startCars = runtime()->cars.size();
  auto extraCars = [&] { return static_cast<int>(runtime()->cars.size() - startCars); };

  // Mileage and rank already allow a spawn here, so the missing first touch is the only thing that
  // can hold it back.
  stats.hostMileage = 0.5f;
  host()->SetRank(1);
  EXPECT_TRUE(scene->CheckNeedGenOtherAiCar());  // waiting for the first touch
  EXPECT_EQ(extraCars(), 0);
  Touch();

  struct Case {
    float mileage;
    int rank;
    bool robot;
    bool spawns;
  };
  // Both window ends count as inside: 0.1, the tuning value set above, and 0.8 spawn, while 0.05
  // and 0.81 do not. Within the window the host must either lead or be a robot, so rank 2 as a car
  // is refused and rank 3 as a robot is accepted.
  for (const Case& c : {Case{0.05f, 1, false, false}, Case{0.81f, 1, true, false},
                        Case{0.5f, 2, false, false}, Case{0.1f, 1, false, true}, Case{0.8f, 3, true, true}}) {
    SCOPED_TRACE(testing::Message() << "mileage " << c.mileage << " rank " << c.rank << " robot " << c.robot);
    // Two of the cases add a car, so each one is measured against the count just before it.
    const int before = extraCars();
    stats.hostMileage = c.mileage;
    host()->SetRank(c.rank);
    game::CarTestAccess::isRobot(*host()) = c.robot;
    EXPECT_TRUE(scene->CheckNeedGenOtherAiCar());
    EXPECT_EQ(extraCars() - before, c.spawns ? 1 : 0);
  }
  game::CarTestAccess::isRobot(*host()) = false;

  // The extra cars: behind the host, up in the air, outside the running order, overtaking.
  const engine::Vector3 h = host()->transform()->position();
  // New cars are appended, so everything from startCars on was added by the cases above.
  for (size_t i = startCars; i < runtime()->cars.size(); ++i) {
    auto* car = dynamic_cast<game::CarAI*>(runtime()->cars[i].Get());
    ASSERT_TRUE(car);
    const engine::Vector3 p = car->transform()->position();
    // The drop point is 30 units behind the host and 10 up, at most 5 units to either side of the
    // centre. The half-unit tolerance applies to depth and height.
    EXPECT_NEAR(p.z, h.z - 30, 0.5f);
    EXPECT_NEAR(p.y, 10, 0.5f);
    EXPECT_LE(std::abs(p.x), 5.0f);
    EXPECT_FALSE(car->joinRank());
    EXPECT_FALSE(car->GetComponentInChildren<game::CarRankBar>(true));
    EXPECT_GE(car->waitDistanceOffset, 30);
    EXPECT_LE(car->waitDistanceOffset, 99);
    EXPECT_TRUE(game::CarTestAccess::isPlaying(*car));
  }
  // otherAINum reached: the check stops repeating.
  stats.hostMileage = 0.5f;
  // The host leads in the middle of the window again, so only the reached number can refuse a car.
  host()->SetRank(1);
  EXPECT_EQ(scene->otherAiCarCount, 2);
  EXPECT_FALSE(scene->CheckNeedGenOtherAiCar());
  EXPECT_EQ(extraCars(), 2);
}

// Unlike the test above, this one lets the timer make the calls, with the interval set to half a
// second through tuning value 13.
TEST_F(LevelLoadTest, TheRepeatingCheckSpawnsOnNormalLevelsOnly) {
  engine::PreferenceStore::Instance().SetInt("TotalPassLevelCount", 3);
  ASSERT_TRUE(StartGame());
  Tuning(12).m_floatValue = 0;
  Tuning(13).m_floatValue = 0.5f;
  Level(scene->levelCfg->id()).m_otherAINum = 1;
  scene->LoadLevel();
  Touch();
  const size_t cars = runtime()->cars.size();
  runtime()->isPlaying = false;  // the host's place stays as the test sets it
  runtime()->statistics.hostMileage = 0.5f;
  // As a robot the host qualifies at any rank, so the running order cannot decide the outcome.
  host()->TransformToRobotDirect();
  ASSERT_TRUE(host()->isRobot());
  Seconds(0.4f);
  EXPECT_EQ(runtime()->cars.size(), cars);  // the first check runs one interval after the load
  // 0.4 s is short of the 0.5 s interval and adds nothing; 0.7 s in total passes it once and adds
  // one car.
  Seconds(0.3f);
  EXPECT_EQ(runtime()->cars.size(), cars + 1);

  game::Archive::SetLevelIndex(3);  // a diamond-reward level
  scene->LoadLevel();
  ASSERT_EQ(scene->levelCfg->type(), game::LevelType::Diamond);
  Level(scene->levelCfg->id()).m_otherAINum = 3;
  EXPECT_FALSE(scene->otherAiCarHolder);
  Touch();
  const size_t diamondCars = runtime()->cars.size();
  runtime()->isPlaying = false;
  runtime()->statistics.hostMileage = 0.5f;
  host()->TransformToRobotDirect();
  // Two seconds would cover four intervals, with mileage and robot form both allowing a spawn, so
  // an unchanged count means that no check is running.
  Seconds(2);
  EXPECT_EQ(runtime()->cars.size(), diamondCars);
}

// The events are dispatched directly and no car really boosts, so this covers only the scene's
// reaction to them.
TEST_F(LevelLoadTest, TheAccelerationEffectShowsWhileTheHostBoosts) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(scene->accCameraEffectObj);
  engine::GameObject* effect = scene->accCameraEffectObj.Get();
  // As a child of the main camera the effect moves with the view.
  EXPECT_EQ(effect->transform()->parent(), engine::Camera::main()->transform());
  EXPECT_FALSE(effect->activeSelf());
  game::EventDispatcher::Singleton().DispatchEvent(game::EventID::HostAccelerate);
  EXPECT_TRUE(effect->activeSelf());
  game::EventDispatcher::Singleton().DispatchEvent(game::EventID::HostAccelerateEnd);
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(LevelLoadTest, ATryOutCarIsOfferedFromTheLevelsUnownedCarsAndLastsOneRun) {
  ASSERT_TRUE(StartGame());
  const int owned = game::Archive::GetCurSelectCarId();
  // The owned car is in the list on purpose: it must be filtered out, which leaves 102 and 103 as
  // possible offers.
  Level(scene->levelCfg->id()).m_tryRandomCarIds = {owned, 102, 103};
  scene->LoadLevel();
  int offers = 0;
  auto* home = dynamic_cast<game::MainWindow*>(ui().GetWindow("MainWindow"));
  ASSERT_NE(home, nullptr);
  for (const auto& entry : home->needPopupWins.Entries()) {
    if (entry.winName != "TryOutWindow") continue;
    ++offers;
    EXPECT_EQ(entry.priority, 100);
    EXPECT_EQ(entry.msgId, 1);
    // The pointer form of any_cast gives null for another type, so a wrong payload fails the
    // assertion instead of throwing.
    const int* id = std::any_cast<int>(&entry.para);
    ASSERT_TRUE(id);
    EXPECT_TRUE(*id == 102 || *id == 103) << *id;
  }
  EXPECT_EQ(offers, 1);

  // The car is created directly, without going through the queued offer. The next load must then
  // clear the try-out id and bring the selected car back.
  scene->CreateTryOutCar(103);
  ASSERT_TRUE(host());
  EXPECT_EQ(host()->id(), 103);
  EXPECT_LT(game::CarTestAccess::initLevel(*host()), 0);  // the car's top level
  EXPECT_EQ(host()->transform()->position(), engine::Vector3(0, 0, 0));
  scene->LoadLevel();
  EXPECT_EQ(scene->tryOutCarId, 0);
  EXPECT_EQ(host()->id(), owned);
}

}  // namespace
}  // namespace battletest
