// Whole races on the built content, headless, through the battle's own input path: the first level
// of a fresh archive is started by a touch, steered by drags round the deadly props and driven to
// the finish, where the end window opens and the archive moves on; and a host killed on the road is
// revived behind its place of death and races on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../../unit/battle_scene/BattleSession.h"
#include "game/archive/Archive.h"
#include "game/battle/InputTypes.h"
#include "game/level/MapProps.h"
#include "game/level/MapPropsType.h"
#include "platform/render/Camera.h"

namespace battletest {
namespace {

// A careful player's finger: it holds its lane while the lane is clear of deadly props (and of
// computer cars close ahead) for a while, and otherwise drags to the nearest lane it can reach
// without crossing a blocked one.
class Finger {
 public:
  static constexpr float kLanes[] = {-3.5f, 0.0f, 3.5f};

  void Press() {
    x_ = engine::Camera::screenSize().x / 2;
    game::InputManager::Singleton().SendMouseDown({x_, 300, 0});
    lane_ = 1;  // a host starts (and is revived) on the middle line
    originX_ = 0;
    if (game::CarHost* h = game::MainScene::Instance->host.Get()) originX_ = h->targetX();
  }

  void Step() {
    game::CarHost* h = game::MainScene::Instance->host.Get();
    game::LevelRuntime* runtime = game::LevelRuntime::Instance.Get();
    if (!h || !runtime) return;
    const float z = h->transform()->position().z;
    if (!Clear(*runtime, lane_, z, 20)) {
      for (int step : {-1, 1, -2, 2}) {
        const int to = lane_ + step;
        if (to < 0 || to > 2) continue;
        bool ok = true;
        for (int l = std::min(lane_, to); l <= std::max(lane_, to); ++l)
          if (l != lane_) ok = ok && Clear(*runtime, l, z, 14);
        if (ok) {
          lane_ = to;
          break;
        }
      }
    }
    const float want = engine::Camera::screenSize().x / 2 +
                       (kLanes[lane_] - originX_) * engine::Camera::screenSize().x / 19.0f;
    if (std::abs(want - x_) < 0.5f) return;
    x_ = want;
    game::DragGesture drag;
    drag.phase = game::GesturePhase::Updated;
    drag.position = {x_, 300};
    game::InputManager::Singleton().OnDragGesture(drag);
  }

 private:
  static bool Clear(const game::LevelRuntime& runtime, int lane, float z, float ahead) {
    for (const auto& handle : runtime.cars) {
      const game::Car* car = handle.Get();
      if (!car || car->isHost() || car->IsDead()) continue;
      const engine::Vector3 q = car->transform()->position();
      if (q.z > z - 1 && q.z < z + 8 && std::abs(q.x - kLanes[lane]) < 2.2f) return false;
    }
    for (const auto& prop : runtime.mapPropss) {
      const game::MapProps* m = prop.Get();
      if (!m || m->type() != game::MapPropsType::Dead) continue;
      const engine::Vector3 q = m->transform()->position();
      if (q.z > z - 3 && q.z < z + ahead && std::abs(q.x - kLanes[lane]) < 2.6f) return false;
    }
    return true;
  }

  int lane_ = 1;
  float x_ = 0;
  float originX_ = 0;
};

class BattleRaceTest : public BattleSession {
 protected:
  static constexpr int kTryOutCar = 102;

  // Runs frames with the finger steering until `done` or the frame budget is spent.
  template <class Done>
  int Race(Finger& finger, int maxFrames, Done done) {
    int frame = 0;
    for (; frame < maxFrames && !done(); ++frame) {
      finger.Step();
      engine::Engine::RunFrame(kFrame);
    }
    return frame;
  }
};

TEST_F(BattleRaceTest, TheFirstLevelIsWonFromTheFirstTouchToTheEndWindow) {
  ASSERT_TRUE(StartGame());
  const int firstLevel = scene->levelCfg->id();
  ASSERT_EQ(game::Archive::TotalPassLevelCount(), 0);
  Frames(10);
  ASSERT_EQ(Top(), "MainWindow");
  // Two computer cars outgun a level-1 car that only drives; the player takes the try-out car the
  // level screen offers (it comes at its top level).
  scene->CreateTryOutCar(kTryOutCar);

  Finger finger;
  finger.Press();
  ASSERT_FALSE(scene->pause);
  ASSERT_TRUE(ui().IsWindowOpen("BattleWindow"));
  const float length = runtime()->totalLength;
  ASSERT_LT(length, 1e5f);

  const int frames = Race(finger, 60 * 120, [&] { return ui().IsWindowOpen("EndWindow") || !host(); });
  ASSERT_TRUE(host()) << "the host died at z " << runtime()->statistics.lastHostPos.z << " after " << frames
                      << " frames, reason " << runtime()->statistics.hostDeadReason;
  ASSERT_TRUE(ui().IsWindowOpen("EndWindow")) << "no finish after " << frames << " frames at z "
                                              << host()->transform()->position().z << " of " << length;
  EXPECT_GE(host()->transform()->position().z, length);
  EXPECT_TRUE(scene->pause);
  EXPECT_FALSE(ui().IsWindowOpen("BattleWindow"));
  EXPECT_EQ(game::Archive::TotalPassLevelCount(), 1);
  ASSERT_TRUE(game::Archive::GetCurLevelBean());
  EXPECT_NE(game::Archive::GetCurLevelBean()->id(), firstLevel);
  EXPECT_EQ(EventCount("gt_start_play"), 1);
  EXPECT_EQ(runtime()->statistics.rebirthCount, 0);

  // The cars coast to a stop and the camera parks over the finish.
  Seconds(6);
  EXPECT_LT(host()->velocity().magnitude(), 1.0f);
  EXPECT_TRUE(scene->cameraFollowObj->isEnd);
}

TEST_F(BattleRaceTest, AKilledHostIsRevivedBehindItsPlaceOfDeathAndRacesOn) {
  ASSERT_TRUE(StartGame());
  Frames(10);
  scene->CreateTryOutCar(kTryOutCar);
  Finger finger;
  finger.Press();
  const float length = runtime()->totalLength;
  Race(finger, 60 * 60, [&] { return !host() || host()->transform()->position().z > length * 0.6f; });
  ASSERT_TRUE(host());
  const float deathZ = host()->transform()->position().z;
  host()->Death(1);
  Seconds(4);
  ASSERT_TRUE(ui().IsWindowOpen("FailWindow"));
  EXPECT_FALSE(host());

  // The fail window's video paid off.
  ui().CloseWindow("FailWindow");
  scene->Rebirth();
  ASSERT_TRUE(host());
  EXPECT_EQ(runtime()->statistics.rebirthCount, 1);
  EXPECT_EQ(scene->cameraFollowObj->target.Get(), host());
  const engine::Vector3 placed = host()->transform()->position();
  EXPECT_LE(placed.z, deathZ - 40 + 3);  // the last probe's surface point lies within its box
  EXPECT_GT(placed.z, 0);
  EXPECT_EQ(placed.x, 0);
  EXPECT_TRUE(scene->pause);
  Frames(30);
  EXPECT_GT(host()->transform()->position().y, -0.5f);  // resting on the road

  finger.Press();
  EXPECT_FALSE(scene->pause);
  EXPECT_EQ(EventCount("gt_start_play"), 1);
  const float resumeZ = host()->transform()->position().z;
  Race(finger, 60 * 3, [] { return false; });
  ASSERT_TRUE(host());
  EXPECT_GT(host()->transform()->position().z, resumeZ + 10);
}

}  // namespace
}  // namespace battletest
