#pragma once
// A game session for the screen, service and battle tests: the headless scene of TestScene.h, a
// directory of the test's own with the SDK runtime on it, the preference store in memory or on that
// directory, and every process-wide piece the screens touch (window manager, input, ad and analytics
// services, UI packages and stage, time scale, tables) back in its start state, at set-up and again
// at teardown. Frames are 1/60 s, each followed by the window manager's update.
//
//   class MyScreenTest : public testsession::SessionTest {
//    protected:
//     MyScreenTest() : SessionTest({.name = "my-screen", .seed = 11}) {}
//   };
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "game/battle/InputManager.h"
#include "game/data/GameDataManager.h"
#include "game/services/AdSdkManager.h"
#include "game/services/FireBaseManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sdk/AnalyticsEventFile.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIObjectFactory.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"
#include "support/TestDir.h"
#include "support/TestScene.h"

namespace testsession {

inline constexpr float kFrame = 1.0f / 60.0f;

struct Session {
  const char* name;          // prefix of the test's directory
  bool prefsOnDisk = false;  // the preference store on the data directory, else in memory
  const char* data = "";     // the data directory, inside the test's directory
  unsigned seed = testscene::kSeed;
};

// Puts the window manager and everything it leans on back into the state of a fresh process.
inline void ResetScreens() {
  game::UIManager::Singleton().Reset();
  game::InputManager::Singleton().Reset();
  game::AdSdkManager::Reset();
  game::FireBaseManager::Reset();
  engine::ui::UIPackage::RemoveAllPackages();
  engine::ui::UIObjectFactory::ClearExtensions();
  engine::ui::UIButton::SetClickSoundHandler(nullptr);
  engine::ui::UIStage::ResetForTests();
  engine::Time::SetTimeScale(1.0f);
  game::GameDataManager::Instance().Clear();
}

class SessionTest : public testscene::SceneTest {
 protected:
  explicit SessionTest(Session session) : session_(session) {}

  void SetUp() override {
    SceneTest::SetUp();
    dir = testsupport::FreshTestDir(session_.name);
    const std::filesystem::path data = dir / session_.data;
    std::filesystem::create_directories(data);
    if (session_.prefsOnDisk) ASSERT_TRUE(engine::PreferenceStore::Instance().Open(data));
    engine::SdkRuntime::Instance().Reset(data);
    engine::AnalyticsEventFile::SetObserver(nullptr);
    engine::Random::InitState(session_.seed);
    ResetScreens();
  }

  void TearDown() override {
    engine::AnalyticsEventFile::SetObserver(nullptr);
    ResetScreens();
    SceneTest::TearDown();
    engine::SdkRuntime::Instance().Reset({});
    engine::PreferenceStore::Instance().Close();
    std::filesystem::remove_all(dir);
  }

  // Hands every line the game writes to the analytics file `sink` to `onLine`, as it is written.
  static void ObserveAnalytics(std::string sink, std::function<void(std::string_view line)> onLine) {
    engine::AnalyticsEventFile::SetObserver(
        [sink = std::move(sink), onLine = std::move(onLine)](std::string_view file, std::string_view line) {
          if (file == sink) onLine(line);
        });
  }

  static game::UIManager& ui() { return game::UIManager::Singleton(); }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::RunFrame(kFrame);
      ui().Update();
    }
  }
  static void Seconds(float unscaled) { Frames(static_cast<int>(unscaled / kFrame + 0.5f)); }

  std::filesystem::path dir;

 private:
  Session session_;
};

}  // namespace testsession
