#pragma once
// A headless game session in this process, started as the game starts: the start scene runs its
// start-up sequence on the built content, which enters the battle and loads the archive's current
// level. Analytics lines are captured as the sinks write them. Fixed frames, seeded random.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/app/StartScene.h"
#include "game/archive/ArchiveClock.h"
#include "game/battle/FollowCamera.h"
#include "game/battle/MainScene.h"
#include "game/core/LogicSceneManager.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/services/FireBaseManager.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CarHost.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "support/TestContent.h"
#include "support/TestSession.h"

namespace battletest {

using testsession::kFrame;

class BattleSession : public testsession::SessionTest {
 protected:
  BattleSession() : SessionTest({.name = "battle", .prefsOnDisk = true}) {}

  void SetUp() override {
    using namespace std::chrono_literals;
    SessionTest::SetUp();
    engine::Application::SetPersistentDataPath(dir.string());
    ASSERT_NO_FATAL_FAILURE(testcontent::UseBuiltContent());
    game::ArchiveClock::SetUtcOffset(0h);
    game::ArchiveClock::SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 5 / 1} + 10h);
    ObserveAnalytics("remote_config.jsonl", [this](std::string_view line) { events_.emplace_back(line); });
  }

  void TearDown() override {
    game::LogicSceneManager::Singleton().DestroyAllScene();
    game::ArchiveClock::Reset();
    SessionTest::TearDown();
  }

  // Start-up and the first battle frame; the scene has loaded its first level.
  game::MainScene* StartGame() {
    game::StartScene::Build();
    engine::Engine::RunFrame(kFrame);
    // The analytics service takes a few frames to come up; a player's first touch comes later still.
    Frames(5);
    EXPECT_TRUE(game::FireBaseManager::CanUse());
    scene = game::MainScene::Instance;
    EXPECT_NE(scene, nullptr);
    return scene;
  }

  // The game's own loop updates the window manager here, so a frame is the engine's alone.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(kFrame);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  static game::LevelRuntime* runtime() { return game::LevelRuntime::Instance.Get(); }
  game::CarHost* host() const { return scene ? scene->host.Get() : nullptr; }
  static std::string Top() { return ui().GetTopWindow(); }

  // A touch of the first finger in the middle of the screen, through the scene's handler. A player
  // closes the windows that popped up on the home screen (sign-in, offline reward, try-out) first.
  void Touch(int id = 0) {
    for (std::string top = Top();
         top == "SignWindow" || top == "OfflineRewardWindow" || top == "TryOutWindow"; top = Top())
      ui().CloseWindow(top);
    scene->OnScreenTouchBegin(id, {270, 480, 0});
  }

  int EventCount(std::string_view name) const {
    int n = 0;
    for (const std::string& line : events_)
      n += line.find("\"name\":\"" + std::string(name) + "\"") != std::string::npos;
    return n;
  }
  const std::vector<std::string>& events() const { return events_; }

  // A tuning row of the loaded tables, to change for one test.
  static game::AnythingBean& Tuning(int id) {
    for (auto& row : game::GameDataManager::Instance().AnythingContainer.list)
      if (row.m_id == id) return row;
    ADD_FAILURE() << "no tuning row " << id;
    static game::AnythingBean none;
    return none;
  }
  static game::LevelBean& Level(int id) {
    for (auto& row : game::GameDataManager::Instance().LevelContainer.list)
      if (row.m_id == id) return row;
    ADD_FAILURE() << "no level " << id;
    static game::LevelBean none;
    return none;
  }

  game::MainScene* scene = nullptr;

 private:
  std::vector<std::string> events_;
};

}  // namespace battletest
