#pragma once
// A headless game session in this process, started as the game starts: the start scene runs its
// start-up sequence on the built content, which enters the battle and loads the archive's current
// level. Analytics lines are captured as the sinks write them. Fixed frames, seeded random.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/archive/ArchiveClock.h"
#include "game/battle/FollowCamera.h"
#include "game/battle/InputManager.h"
#include "game/battle/MainScene.h"
#include "game/core/LogicSceneManager.h"
#include "game/core/StartScene.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/res/GameComponents.h"
#include "game/services/FireBaseManager.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CarHost.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/res/Resources.h"
#include "platform/sdk/AnalyticsEventFile.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/ui/UIStage.h"

namespace battletest {

inline constexpr float kFrame = 1.0f / 60.0f;

class BattleSession : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace std::chrono_literals;
    dir_ = std::filesystem::temp_directory_path() /
           ("battle-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::AudioMixer::UseSilentDevice();
    engine::Haptics::UseNoDevice();
    engine::Engine::Reset();
    engine::Resources::Clear();
    ASSERT_TRUE(engine::PreferenceStore::Instance().Open(dir_));
    engine::SdkRuntime::Instance().Reset(dir_);
    engine::Application::SetPersistentDataPath(dir_.string());
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    ASSERT_TRUE(engine::PhysicsLayers::Instance().LoadFile(std::string(ROADBRAWL_CONTENT_DIR) +
                                                           "/project/layers.json"));
    game::RegisterAllComponents();
    engine::Random::InitState(20261223);
    engine::ui::UIStage::ResetForTests();
    game::ArchiveClock::SetUtcOffset(0h);
    game::ArchiveClock::SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 5 / 1} + 10h);
    game::UIManager::Singleton().Reset();
    game::InputManager::Singleton().Reset();
    game::FireBaseManager::Reset();
    events_.clear();
    engine::AnalyticsEventFile::SetObserver([this](std::string_view file, std::string_view line) {
      if (file == "remote_config.jsonl") events_.emplace_back(line);
    });
  }

  void TearDown() override {
    engine::AnalyticsEventFile::SetObserver(nullptr);
    game::LogicSceneManager::Singleton().DestroyAllScene();
    engine::Engine::Reset();
    engine::Time::SetTimeScale(1);
    game::GameDataManager::Instance().Clear();
    game::ArchiveClock::Reset();
    game::UIManager::Singleton().Reset();
    game::InputManager::Singleton().Reset();
    game::FireBaseManager::Reset();
    engine::PreferenceStore::Instance().Close();
    engine::PhysicsLayers::Instance().ResetToDefaults();
    engine::SdkRuntime::Instance().Reset({});
    std::filesystem::remove_all(dir_);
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

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(kFrame);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  static game::LevelRuntime* runtime() { return game::LevelRuntime::Instance.Get(); }
  game::CarHost* host() const { return scene ? scene->host.Get() : nullptr; }
  static game::UIManager& ui() { return game::UIManager::Singleton(); }
  static std::string Top() { return ui().GetTopWindow(); }

  // A touch of the first finger in the middle of the screen, through the scene's handler.
  void Touch(int id = 0) { scene->OnScreenTouchBegin(id, {270, 480, 0}); }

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
  std::filesystem::path dir_;
  std::vector<std::string> events_;
};

}  // namespace battletest
