#pragma once
// A fresh run for the ads: an empty data directory (archive, ads.json, analytics logs), the SDKs in
// their start state, a seeded generator and frames of 1/60 s. With the window manager started on
// the shipped packages, ads play in their overlay window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/archive/ArchiveClock.h"
#include "game/data/GameDataManager.h"
#include "game/services/AdSdkManager.h"
#include "game/services/AppLovinMaxManager.h"
#include "game/services/FireBaseManager.h"
#include "game/services/RemoteConfig.h"
#include "game/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsEventFile.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIObjectFactory.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"

namespace game::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// One analytics event as the partner sink recorded it.
struct AdEvent {
  std::string name;
  nlohmann::json params;
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("ads-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Engine::Reset();
    ASSERT_TRUE(engine::PreferenceStore::Instance().Open(dir));
    engine::SdkRuntime::Instance().Reset(dir);
    engine::Random::InitState(7);
    CleanUi();
    AdSdkManager::Reset();
    FireBaseManager::Reset();
    RemoteConfig::Singleton().config = RemoteConfig::Config();
    engine::AnalyticsEventFile::SetObserver([this](std::string_view file, std::string_view line) {
      if (file != "partner.jsonl") return;
      const auto event = nlohmann::json::parse(line);
      events.push_back({event["name"], event.value("params", nlohmann::json::object())});
    });
  }
  void TearDown() override {
    engine::AnalyticsEventFile::SetObserver(nullptr);
    CleanUi();
    engine::Engine::Reset();
    AdSdkManager::Reset();
    engine::SdkRuntime::Instance().Reset({});
    engine::PreferenceStore::Instance().Close();
    std::filesystem::remove_all(dir);
  }
  static void CleanUi() {
    UIManager::Singleton().Reset();
    engine::ui::UIPackage::RemoveAllPackages();
    engine::ui::UIObjectFactory::ClearExtensions();
    engine::ui::UIStage::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
    GameDataManager::Instance().Clear();
  }

  // The window manager on the shipped packages.
  static void StartUi() {
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    UIManager::Singleton().Init();
    UIManager::Singleton().LoadPackage("Main");
  }

  void WriteSettings(const std::string& text) const {
    std::ofstream(dir / "ads.json", std::ios::binary) << text;
  }
  std::string ReadFile(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The binding, initialised and given `frames` to load its ads (0.5 s by default).
  AppLovinMaxManager& StartAds(int frames = 31) {
    auto& ads = dynamic_cast<AppLovinMaxManager&>(AdSdkManager::Instance());
    ads.Init();
    Frames(frames);
    return ads;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::RunFrame(kFrame);
      UIManager::Singleton().Update();
    }
  }

  // Names of the events logged since the last call.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> names;
    for (const AdEvent& e : events) names.push_back(e.name);
    events.clear();
    return names;
  }

  std::filesystem::path dir;
  std::vector<AdEvent> events;
};

}  // namespace game::testing
