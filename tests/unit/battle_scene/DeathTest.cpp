// The host's death, slow motion, the fail window, the revival and the end of a level.
#include <gtest/gtest.h>

#include "BattleSession.h"
#include "game/archive/Archive.h"
#include "game/battle/FollowCamera.h"
#include "game/weapons/BattleSlowMotion.h"
#include "platform/physics/PhysicsLayers.h"
#include "support/CarTestAccess.h"
#include "support/TestContent.h"
#include "support/TestScene.h"

namespace battletest {
namespace {

class DeathTest : public BattleSession {
 protected:
  // Starts the race and drives for a moment, then the host dies of its hit points.
  void StartAndDie() {
    ASSERT_TRUE(StartGame());
    Touch();
    Seconds(1);
    ASSERT_TRUE(host());
    host()->Death(1);
  }
};

TEST_F(DeathTest, TheFailWindowOpensAfterOneAndAHalfSecondsOfSlowedGameTime) {
  StartAndDie();
  EXPECT_TRUE(scene->pause);
  EXPECT_EQ(game::Archive::GetLevelFaileCount(1), 1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.15f);
  ASSERT_TRUE(scene->cameraFollowObj->targetTrans);  // the wreck
  EXPECT_TRUE(runtime()->isPlaying);                 // the cars keep going into the slow motion

  Seconds(1.5f);  // real time: only 0.225 s of game time
  EXPECT_FALSE(ui().IsWindowOpen("FailWindow"));
  EXPECT_TRUE(runtime()->isPlaying);
  // The ramp back to full speed starts 2 s after the death; 1.5 s of game time is over after about 3.3 s.
  Seconds(1.5f);
  EXPECT_FALSE(ui().IsWindowOpen("FailWindow"));
  Seconds(0.6f);
  EXPECT_TRUE(ui().IsWindowOpen("FailWindow"));
  EXPECT_FALSE(runtime()->isPlaying);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // A touch while the fail window is up is ignored.
  Touch();
  EXPECT_TRUE(scene->pause);
}

TEST_F(DeathTest, ATouchInTheFrameOfTheDeathIsIgnoredAndTheTouchAfterTheRevivalResumes) {
  StartAndDie();
  // The wreck's object goes at the end of this frame; until then the dead host is still there.
  ASSERT_TRUE(host());
  Touch();
  EXPECT_TRUE(scene->pause);
  Seconds(4);
  ASSERT_TRUE(ui().IsWindowOpen("FailWindow"));
  ui().CloseWindow("FailWindow");
  scene->Rebirth();
  Frames(2);
  ASSERT_TRUE(host());
  EXPECT_FALSE(game::CarTestAccess::isPlaying(*host()));
  Touch();
  EXPECT_FALSE(scene->pause);
  EXPECT_TRUE(game::CarTestAccess::isPlaying(*host()));
  const float z = host()->transform()->position().z;
  Seconds(1);
  EXPECT_GT(host()->transform()->position().z, z + 5) << "the revived host drives on";
}

TEST_F(DeathTest, AKillSlowMotionDuringTheDeathSequenceDoesNotCancelTheFailWindow) {
  StartAndDie();
  Seconds(0.5f);
  // A bullet the host fired before it died kills a computer car.
  game::BattleSlowMotion::CameraSlowShow(0.15f, 0.3f, 0.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.15f);
  Seconds(6);
  EXPECT_TRUE(ui().IsWindowOpen("FailWindow"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(DeathTest, SlowMotionRampsBackOnUnscaledTime) {
  ASSERT_TRUE(StartGame());
  scene->CameraSlowShow(0.2f, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
  Seconds(0.3f);  // half way up the ramp
  EXPECT_GT(engine::Time::timeScale(), 0.4f);
  EXPECT_LT(engine::Time::timeScale(), 0.8f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // Loading a level cancels a slow motion in progress.
  scene->CameraSlowShow(0.1f, 1, 1);
  scene->LoadLevel();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(DeathTest, ARobotComesBackAsARobotOnlyWithMoreThanTwoEnergy) {
  StartAndDie();
  Seconds(4);
  struct Case {
    bool robot;
    float energy;
    bool revivedAsRobot;
  };
  for (const Case& c : {Case{true, 2.0f, false}, Case{true, 2.5f, true}, Case{false, 50.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.robot << " " << c.energy);
    runtime()->statistics.lastHostIsRobot = c.robot;
    runtime()->statistics.hostEnergyBeforeDead = c.energy;
    scene->Rebirth();
    ASSERT_TRUE(host());
    EXPECT_EQ(host()->isRobot(), c.revivedAsRobot);
    EXPECT_FLOAT_EQ(host()->energy(), c.energy);
    EXPECT_TRUE(host()->playAccelerate());
    EXPECT_TRUE(scene->pause);
  }
  EXPECT_EQ(runtime()->statistics.rebirthCount, 3);
}

TEST_F(DeathTest, TheEnergyAndFormBeforeDeathAreRecorded) {
  ASSERT_TRUE(StartGame());
  Touch();
  host()->SetEnergy(7);
  host()->Death(1);
  EXPECT_FLOAT_EQ(runtime()->statistics.hostEnergyBeforeDead, 7);
  EXPECT_FALSE(runtime()->statistics.lastHostIsRobot);
}

TEST_F(DeathTest, GameEndOpensTheEndWindowAndAdvancesTheArchive) {
  ASSERT_TRUE(StartGame());
  const int first = scene->levelCfg->id();
  Touch();
  Seconds(0.5f);
  ASSERT_TRUE(ui().IsWindowOpen("BattleWindow"));
  scene->GameEnd();
  EXPECT_TRUE(scene->pause);
  EXPECT_FALSE(ui().IsWindowOpen("BattleWindow"));
  EXPECT_TRUE(ui().IsWindowOpen("EndWindow"));
  EXPECT_EQ(Top(), "EndWindow");
  EXPECT_TRUE(runtime()->isEnd);
  EXPECT_EQ(game::Archive::TotalPassLevelCount(), 1);
  ASSERT_TRUE(game::Archive::GetCurLevelBean());
  EXPECT_NE(game::Archive::GetCurLevelBean()->id(), first);
  // The end window's close loads the following level.
  ui().CloseWindow("EndWindow");
  scene->LoadLevel();
  EXPECT_EQ(scene->levelCfg->id(), game::Archive::GetCurLevelBean()->id());
  EXPECT_TRUE(scene->pause);
  EXPECT_EQ(Top(), "MainWindow");
}

// The probes on a hand-made stretch of track, without a level.
class RebirthProbeTest : public testscene::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(engine::PhysicsLayers::Instance().LoadFile(std::string(ROADBRAWL_CONTENT_DIR) +
                                                           "/project/layers.json"));
  }
  // A box on the named layer, named after it.
  static void Box(const char* layer, engine::Vector3 centre, engine::Vector3 size) {
    SceneTest::Box(layer, centre, size, testcontent::LayerOf(layer));
  }
  // Road with its top at y = 0 from z = -40 to `end`, in blocks as levels lay it.
  static void Road(float end) {
    for (float z = -40; z < end; z += 40) Box("Road", {0, -0.5f, z + 20}, {12, 1, 40});
  }
};

TEST_F(RebirthProbeTest, TheHostGoesOnClearRoadBehindItsPlaceOfDeath) {
  Road(600);
  const engine::Vector3 p = game::MainScene::FindRebirthPosition(300);
  EXPECT_NEAR(p.z, 260, 3.0f);
  EXPECT_NEAR(p.y, 0.1f, 0.01f);
  EXPECT_EQ(p.x, 0);
}

TEST_F(RebirthProbeTest, ObstaclesMinesCarsAndBoostsMakeAProbeFailButWrecksDoNot) {
  struct Case {
    const char* layer;
    bool blocks;
  };
  for (const Case& c : {Case{"Obstacle", true}, Case{"ShouLei", true}, Case{"CarBody", true},
                        Case{"Acceleration", true}, Case{"Dead", false}}) {
    SCOPED_TRACE(c.layer);
    engine::Engine::Reset();
    Road(600);
    Box(c.layer, {3, 0.5f, 270}, {1, 1, 1});  // inside the wide box, off the car-sized one
    const engine::Vector3 p = game::MainScene::FindRebirthPosition(300);
    EXPECT_NEAR(p.z, c.blocks ? 230 : 260, 3.0f);
  }
}

TEST_F(RebirthProbeTest, WhenEveryProbeFailsTheHostDropsFromAboveOrStartsAtTheLine) {
  // No road anywhere: 61 failed probes end 1870 behind the place of death.
  engine::Vector3 p = game::MainScene::FindRebirthPosition(2000);
  EXPECT_NEAR(p.z, 130, 1e-3f);
  EXPECT_EQ(p.y, 20);
  p = game::MainScene::FindRebirthPosition(1870);
  EXPECT_EQ(p, engine::Vector3(0, 0.1f, 0));
  p = game::MainScene::FindRebirthPosition(900);
  EXPECT_EQ(p, engine::Vector3(0, 0.1f, 0));
}

}  // namespace
}  // namespace battletest
